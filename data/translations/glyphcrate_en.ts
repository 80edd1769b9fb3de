<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>glyph::CAboutDlg</name>
    <message>
        <source>邮箱: </source>
        <translation>E-mail: </translation>
    </message>
    <message>
        <source>About Glyphcrate</source>
        <translation>About Glyphcrate</translation>
    </message>
    <message>
        <source>Glyphcrate 2.0 版</source>
        <translation>Glyphcrate version 2.0</translation>
    </message>
    <message>
        <source>版权所有 (C) Glyphcrate 的作者们</source>
        <translation>Copyright (C) the Glyphcrate authors</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>本程序可以自由使用和传播</source>
        <translation>Free to use and to pass on</translation>
    </message>
    <message>
        <source>博客:</source>
        <translation>Blog:</translation>
    </message>
</context>
<context>
    <name>glyph::IconSetLine</name>
    <message>
        <source>生成图标尺寸(&amp;Z):</source>
        <translation>Icon set si&amp;zes:</translation>
    </message>
    <message>
        <source>留空则按原样保存图标, 例如 16,24,32,48,64,256</source>
        <translation>empty: the icons as they are; for example 16,24,32,48,64,256</translation>
    </message>
    <message>
        <source>图标尺寸无效: %1
请输入 1 到 %2 之间的边长, 以逗号分隔, 例如 16,24,32,48,64,256。</source>
        <translation>These icon sizes cannot be used: %1
Give sides from 1 to %2 separated by commas, for example 16,24,32,48,64,256.</translation>
    </message>
</context>
<context>
    <name>glyph::Menu</name>
    <message>
        <source>评论软件 (%1)</source>
        <translation>Give feedback (%1)</translation>
    </message>
    <message>
        <source>保存所有图标到单个文件</source>
        <translation>Save all icons to one file</translation>
    </message>
    <message>
        <source>保存选中图标所在的图标组到单个文件</source>
        <translation>Save the selected icon&apos;s group to one file</translation>
    </message>
    <message>
        <source>分组保存所有图标...</source>
        <translation>Save all icons by group...</translation>
    </message>
    <message>
        <source>打开(&amp;O)...	Ctrl+O</source>
        <translation>&amp;Open...	Ctrl+O</translation>
    </message>
    <message>
        <source>打开系统文件 Shell32.dll</source>
        <translation>Open the system file Shell32.dll</translation>
    </message>
    <message>
        <source>保存所选对象(&amp;S)...	Ctrl+S</source>
        <translation>&amp;Save the selection...	Ctrl+S</translation>
    </message>
    <message>
        <source>全部保存...</source>
        <translation>Save all...</translation>
    </message>
    <message>
        <source>保存选中图标所在的图标组...</source>
        <translation>Save the selected icon&apos;s group...</translation>
    </message>
    <message>
        <source>高级保存方式</source>
        <translation>More ways to save</translation>
    </message>
    <message>
        <source>最近的文件(&amp;F)</source>
        <translation>Recent &amp;files</translation>
    </message>
    <message>
        <source>退出(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>拷贝到剪贴板	Ctrl+C</source>
        <translation>Copy to the clipboard	Ctrl+C</translation>
    </message>
    <message>
        <source>删除所有对像</source>
        <translation>Delete all pictures</translation>
    </message>
    <message>
        <source>转化选中位图为图标</source>
        <translation>Convert the selected bitmap to an icon</translation>
    </message>
    <message>
        <source>转化所有位图为图标</source>
        <translation>Convert all bitmaps to icons</translation>
    </message>
    <message>
        <source>转化选中图标为位图</source>
        <translation>Convert the selected icon to a bitmap</translation>
    </message>
    <message>
        <source>所有图像</source>
        <translation>All pictures</translation>
    </message>
    <message>
        <source>仅标准图标</source>
        <translation>Standard icons only</translation>
    </message>
    <message>
        <source>仅所有图标</source>
        <translation>Icons only</translation>
    </message>
    <message>
        <source>仅所有位图</source>
        <translation>Bitmaps only</translation>
    </message>
    <message>
        <source>工具栏(&amp;T)</source>
        <translation>&amp;Toolbar</translation>
    </message>
    <message>
        <source>状态栏(&amp;S)</source>
        <translation>&amp;Status bar</translation>
    </message>
    <message>
        <source>显示过滤</source>
        <translation>Display filter</translation>
    </message>
    <message>
        <source>关于Glyphcrate(&amp;A)...</source>
        <translation>&amp;About Glyphcrate...</translation>
    </message>
    <message>
        <source>自述文件	F1</source>
        <translation>Readme	F1</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>编辑(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>查看(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>仅显示光标</source>
        <translation>Cursors only</translation>
    </message>
</context>
<context>
    <name>glyph::SaveImagesWindow</name>
    <message>
        <source>选择目录: </source>
        <translation>Choose a folder: </translation>
    </message>
    <message>
        <source>图像批量保存</source>
        <translation>Save pictures in a batch</translation>
    </message>
    <message>
        <source>选择...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>目录</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>文件名前缀</source>
        <translation>Name prefix</translation>
    </message>
    <message>
        <source>如果不存在则自动创建</source>
        <translation>Create it if missing</translation>
    </message>
    <message>
        <source>保存为 PNG 图像</source>
        <translation>Save as PNG images</translation>
    </message>
</context>
<context>
    <name>glyph::StatusTexts</name>
    <message>
        <source>位图</source>
        <translation>bitmap</translation>
    </message>
    <message>
        <source>图标</source>
        <translation>icon</translation>
    </message>
    <message>
        <source>光标</source>
        <translation>cursor</translation>
    </message>
    <message>
        <source>类型: %1, %2 X %3, %4bpp, 来自于文件: %5</source>
        <translation>Type: %1, %2 x %3, %4 bpp, from the file: %5</translation>
    </message>
    <message>
        <source>显示类型: 仅标准图标.   标准图标个数: %1</source>
        <translation>Showing: standard icons only.   Standard icons: %1</translation>
    </message>
    <message>
        <source>显示类型: 所有图像.   图像个数 : %1 (%2 个图标, %3 个位图)</source>
        <translation>Showing: all pictures.   Pictures: %1 (%2 icons, %3 bitmaps)</translation>
    </message>
    <message>
        <source>显示类型: 仅所有位图.   位图个数 : %1</source>
        <translation>Showing: bitmaps only.   Bitmaps: %1</translation>
    </message>
    <message>
        <source>显示类型: 仅所有图标.   图标个数 : %1</source>
        <translation>Showing: icons only.   Icons: %1</translation>
    </message>
    <message>
        <source>类型: %1, %2 X %3, %4bpp, 热点: (%5, %6), 来自于文件: %7</source>
        <translation>Type: %1, %2 x %3, %4 bpp, hotspot: (%5, %6), from the file: %7</translation>
    </message>
    <message>
        <source>显示类型: 所有图像.   图像个数 : %1 (%2 个图标, %3 个位图, %4 个光标)</source>
        <translation>Showing: all pictures.   Pictures: %1 (%2 icons, %3 bitmaps, %4 cursors)</translation>
    </message>
    <message>
        <source>显示类型: 仅所有光标.   光标个数 : %1</source>
        <translation>Showing: cursors only.   Cursors: %1</translation>
    </message>
</context>
<context>
    <name>glyph::StringTable</name>
    <message>
        <source>仅仅显示标准的 32 X 32 格式的图标</source>
        <translation>Show only the standard icons of 32 x 32 pixels</translation>
    </message>
    <message>
        <source>打开文件: %SystemRoot%\system32\SHELL32.dll</source>
        <translation>Open the file %SystemRoot%\system32\SHELL32.dll</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>Open an existing document
Open</source>
        <translation>Open an existing document
Open</translation>
    </message>
    <message>
        <source>Save the active document
Save</source>
        <translation>Save the active document
Save</translation>
    </message>
    <message>
        <source>Display program information, version number and copyright
About</source>
        <translation>Display program information, version number and copyright
About</translation>
    </message>
    <message>
        <source>Quit the application; prompts to save documents
Exit</source>
        <translation>Quit the application; prompts to save documents
Exit</translation>
    </message>
    <message>
        <source>Open this document</source>
        <translation>Open this document</translation>
    </message>
    <message>
        <source>Show or hide the toolbar
Toggle ToolBar</source>
        <translation>Show or hide the toolbar
Toggle ToolBar</translation>
    </message>
    <message>
        <source>Show or hide the status bar
Toggle StatusBar</source>
        <translation>Show or hide the status bar
Toggle StatusBar</translation>
    </message>
    <message>
        <source>EXT</source>
        <translation>EXT</translation>
    </message>
    <message>
        <source>CAP</source>
        <translation>CAP</translation>
    </message>
    <message>
        <source>NUM</source>
        <translation>NUM</translation>
    </message>
    <message>
        <source>SCRL</source>
        <translation>SCRL</translation>
    </message>
    <message>
        <source>OVR</source>
        <translation>OVR</translation>
    </message>
    <message>
        <source>REC</source>
        <translation>REC</translation>
    </message>
</context>
<context>
    <name>glyph::text</name>
    <message>
        <source>您想要清除已经载入的资源吗?</source>
        <translation>Do you want to clear the pictures loaded already?</translation>
    </message>
    <message>
        <source>位图文件 (*.bmp)|*.bmp|PNG 图像 (*.png)|*.png||</source>
        <translation>Bitmap files (*.bmp)|*.bmp|PNG images (*.png)|*.png||</translation>
    </message>
    <message>
        <source>Icon Files (*.ico)|*.ico|PNG 图像 (*.png)|*.png||</source>
        <translation>Icon files (*.ico)|*.ico|PNG images (*.png)|*.png||</translation>
    </message>
    <message>
        <source>图标文件 (*.ico)|*.ico||</source>
        <translation>Icon files (*.ico)|*.ico||</translation>
    </message>
    <message>
        <source>转化失败.</source>
        <translation>The conversion failed.</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>所选图标格式不是位图兼容的, 转化后图像一部分会改变.
 要继续转化吗?</source>
        <translation>The selected icon&apos;s format is not bitmap-compatible: part of the picture changes in the conversion.
Convert it all the same?</translation>
    </message>
    <message>
        <source>转化个数: </source>
        <translation>Converted: </translation>
    </message>
    <message>
        <source>目录不存在: </source>
        <translation>The folder does not exist: </translation>
    </message>
    <message>
        <source>目录名为空</source>
        <translation>The folder name is empty.</translation>
    </message>
    <message>
        <source>不是目录</source>
        <translation>It is not a folder.</translation>
    </message>
    <message>
        <source>创建目录失败: </source>
        <translation>Cannot create the folder: </translation>
    </message>
    <message>
        <source>文件名前缀不能包含 &quot;/&quot;: </source>
        <translation>A file name prefix cannot contain &quot;/&quot;: </translation>
    </message>
    <message>
        <source>保存失败: </source>
        <translation>Saving failed: </translation>
    </message>
    <message>
        <source>已保存 </source>
        <translation>saved </translation>
    </message>
    <message>
        <source> 个文件, 共 </source>
        <translation> of </translation>
    </message>
    <message>
        <source> 个。</source>
        <translation> files.</translation>
    </message>
    <message>
        <source>无法打开文件: </source>
        <translation>Cannot open the file: </translation>
    </message>
    <message>
        <source>部分图片未能载入。</source>
        <translation>Some pictures could not be loaded.</translation>
    </message>
    <message>
        <source>未能从文件中载入任何图片: </source>
        <translation>No picture could be loaded from the file: </translation>
    </message>
    <message>
        <source>另有 </source>
        <translation>And </translation>
    </message>
    <message>
        <source> 个文件也未能载入任何图片。</source>
        <translation> more files gave no picture either.</translation>
    </message>
    <message>
        <source>光标文件 (*.cur)|*.cur|PNG 图像 (*.png)|*.png||</source>
        <translation>Cursor files (*.cur)|*.cur|PNG images (*.png)|*.png||</translation>
    </message>
    <message>
        <source>光标文件 (*.cur)|*.cur||</source>
        <translation>Cursor files (*.cur)|*.cur||</translation>
    </message>
    <message>
        <source>动画光标文件 (*.ani)|*.ani||</source>
        <translation>Animated cursor files (*.ani)|*.ani||</translation>
    </message>
    <message>
        <source>图标文件不能保存光标, 未保存的光标个数: </source>
        <translation>An icon file holds no cursors; cursors not saved: </translation>
    </message>
    <message>
        <source>所有资源文件 (.exe; .dll)|*.exe;*.dll|可执行文件 (*.exe)|*.exe|DLL files (*.dll)|*.dll|图标文件 (*.ico)|*.ico|光标文件 (*.cur)|*.cur|动画光标文件 (*.ani)|*.ani|位图文件 (.bmp; .dib)|*.bmp;*.dib|PNG 图像 (*.png)|*.png|已编译资源文件 (*.res)|*.res|所有文件 (*.*)|*.*||</source>
        <translation>All resource files (.exe; .dll)|*.exe;*.dll|Programs (*.exe)|*.exe|DLL files (*.dll)|*.dll|Icon files (*.ico)|*.ico|Cursor files (*.cur)|*.cur|Animated cursor files (*.ani)|*.ani|Bitmap files (.bmp; .dib)|*.bmp;*.dib|PNG images (*.png)|*.png|Compiled resource files (*.res)|*.res|All files (*.*)|*.*||</translation>
    </message>
</context>
</TS>
