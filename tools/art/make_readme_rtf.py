#!/usr/bin/env python3
"""Writes the program's readme, opened with F1, as RTF (Chinese text as \\u escapes).

    python3 tools/art/make_readme_rtf.py src/app/Readme.rtf
"""
import sys

TITLE = "Glyphcrate 2.0 版 自述文件"
# (heading, paragraphs); a paragraph that starts with "• " is a list item.
SECTIONS = [
    (None, [
        "Glyphcrate 把 Windows 程序和库 (.exe, .dll 以及其他 32 位或 64 位 PE 模块)、图标文件 (.ico) "
        "和位图文件 (.bmp, .dib) 中的图像取出来: 每个图标组的每个图标和每个位图都按原来的大小显示在灰色"
        "背景的网格中, 并且可以保存为图标文件和位图文件。模块中的代码从不运行。",
    ]),
    ("打开文件", [
        "• 文件 > 打开 (Ctrl+O): 选择一个或多个文件。",
        "• 文件 > 打开系统文件 Shell32.dll: 系统目录中的模块 (没有系统目录时是程序自带的示例模块)。",
        "• 把文件拖到窗口上, 或者从文件菜单中选择最近的四个文件之一。",
        "• 启动时给出文件: glyphcrate build/data/SHELL32.dll",
        "已经载入图像时, 程序会问是否先清除它们; 回答 \"否\" 则新的图像排在原有图像的后面。",
    ]),
    ("网格和状态栏", [
        "单击一个图像就选中它: 图像周围出现红框, 状态栏显示它的类型、大小、颜色深度和来源文件。"
        "没有选中图像时, 状态栏显示当前显示的图像个数。第二栏显示鼠标下的颜色。"
        "查看 > 显示过滤 可以只显示所有图像、标准的 32 X 32 图标、图标或位图。",
    ]),
    ("保存", [
        "• 保存所选对象 (Ctrl+S): 一个图标文件或位图文件。",
        "• 全部保存: 把显示的所有图像按编号保存到一个目录中, 文件名使用相同的前缀。"
        "勾选 \"如果不存在则自动创建\" 时, 不存在的目录会被创建。",
        "• 保存选中图标所在的图标组; 在 \"高级保存方式\" 中还可以把所有图标保存到单个文件、"
        "把选中图标所在的图标组保存到单个文件, 或者分组保存所有图标。",
    ]),
    ("转化和拷贝", [
        "编辑菜单可以把选中的位图或所有位图转化为图标, 把选中的图标转化为位图 "
        "(图标有透明部分时程序先提出警告)。\"拷贝到剪贴板\" 把选中的图像放到剪贴板上。",
    ]),
    ("快捷键", [
        "Ctrl+O 打开, Ctrl+S 保存所选对象, Ctrl+C 拷贝, F1 本文件。",
    ]),
]


def rtf_text(text):
    out = []
    for ch in text:
        code = ord(ch)
        if ch in "\\{}":
            out.append("\\" + ch)
        elif code < 128:
            out.append(ch)
        else:
            # \uN takes a signed 16-bit number; "?" stands in for readers without Unicode.
            out.append("\\u%d?" % (code if code < 32768 else code - 65536))
    return "".join(out)


def main(path):
    lines = [
        r"{\rtf1\ansi\deff0\uc1",
        r"{\fonttbl{\f0\fswiss\fcharset134 WenQuanYi Micro Hei;}}",
        r"\viewkind4\pard\sa120\f0\fs22",
        r"{\b\fs32 " + rtf_text(TITLE) + r"\par}",
    ]
    for heading, paragraphs in SECTIONS:
        if heading:
            lines.append(r"{\b\fs26 " + rtf_text(heading) + r"\par}")
        for paragraph in paragraphs:
            if paragraph.startswith("• "):
                lines.append(r"\bullet  " + rtf_text(paragraph[2:]) + r"\par")
            else:
                lines.append(rtf_text(paragraph) + r"\par")
    lines.append("}")
    with open(path, "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "Readme.rtf")
