#pragma once
// The document's own texts and file-dialog filters, exactly as the program shows them; the
// window shows each in the user's language, looked up under the context "glyph::text".
#include "commands/translatable.h"

namespace glyph::text {

inline constexpr const char* kClearQuestion = GLYPH_TRANSLATE_NOOP("glyph::text",
                                                                   "您想要清除已经载入的资源吗?");
inline constexpr const char* kOpenFilter = GLYPH_TRANSLATE_NOOP(
    "glyph::text",
    "所有资源文件 (.exe; .dll)|*.exe;*.dll|可执行文件 (*.exe)|*.exe|DLL files (*.dll)|*.dll|"
    "图标文件 (*.ico)|*.ico|光标文件 (*.cur)|*.cur|动画光标文件 (*.ani)|*.ani|位图文件 (.bmp; .dib)|*.bmp;*.dib|"
    "PNG 图像 (*.png)|*.png|"
    "已编译资源文件 (*.res)|*.res|所有文件 (*.*)|*.*||");
inline constexpr const char* kSaveBitmapFilter =
    GLYPH_TRANSLATE_NOOP("glyph::text", "位图文件 (*.bmp)|*.bmp|PNG 图像 (*.png)|*.png||");
inline constexpr const char* kSaveIconFilter =
    GLYPH_TRANSLATE_NOOP("glyph::text", "Icon Files (*.ico)|*.ico|PNG 图像 (*.png)|*.png||");
inline constexpr const char* kSaveIconListFilter = GLYPH_TRANSLATE_NOOP("glyph::text",
                                                                        "图标文件 (*.ico)|*.ico||");
inline constexpr const char* kSaveCursorFilter =
    GLYPH_TRANSLATE_NOOP("glyph::text", "光标文件 (*.cur)|*.cur|PNG 图像 (*.png)|*.png||");
inline constexpr const char* kSaveCursorListFilter = GLYPH_TRANSLATE_NOOP("glyph::text",
                                                                          "光标文件 (*.cur)|*.cur||");
inline constexpr const char* kSaveAnimatedCursorFilter = GLYPH_TRANSLATE_NOOP("glyph::text",
                                                                              "动画光标文件 (*.ani)|*.ani||");
inline constexpr const char* kConversionFailed = GLYPH_TRANSLATE_NOOP("glyph::text", "转化失败.");
inline constexpr const char* kWarningCaption = GLYPH_TRANSLATE_NOOP("glyph::text", "警告");
// String 61448.
inline constexpr const char* kNotBitmapCompatible = GLYPH_TRANSLATE_NOOP(
    "glyph::text", "所选图标格式不是位图兼容的, 转化后图像一部分会改变.\n 要继续转化吗?");
inline constexpr const char* kConvertedCount = GLYPH_TRANSLATE_NOOP("glyph::text", "转化个数: ");
inline constexpr const char* kFolderMissing = GLYPH_TRANSLATE_NOOP("glyph::text", "目录不存在: ");
// Why, on a line below it, when the folder is not simply missing.
inline constexpr const char* kFolderNameEmpty = GLYPH_TRANSLATE_NOOP("glyph::text", "目录名为空");
inline constexpr const char* kNotAFolder = GLYPH_TRANSLATE_NOOP("glyph::text", "不是目录");
inline constexpr const char* kCreateFolderFailed = GLYPH_TRANSLATE_NOOP("glyph::text", "创建目录失败: ");
// A prefix is part of each file's name: a '/' in it would put the files elsewhere.
inline constexpr const char* kPrefixHasSlash = GLYPH_TRANSLATE_NOOP("glyph::text",
                                                                    "文件名前缀不能包含 \"/\": ");
// After a save command that wrote fewer files than it should:
// "保存失败: 已保存 3 个文件, 共 184 个。", then the first file that failed and why.
inline constexpr const char* kSaveFailed = GLYPH_TRANSLATE_NOOP("glyph::text", "保存失败: ");
inline constexpr const char* kSavedCountBefore = GLYPH_TRANSLATE_NOOP("glyph::text", "已保存 ");
inline constexpr const char* kSavedCountMiddle = GLYPH_TRANSLATE_NOOP("glyph::text", " 个文件, 共 ");
inline constexpr const char* kSavedCountAfter = GLYPH_TRANSLATE_NOOP("glyph::text", " 个。");
// A picture file or a document that cannot be opened for reading.
inline constexpr const char* kCannotOpenFile = GLYPH_TRANSLATE_NOOP("glyph::text", "无法打开文件: ");
// After a load that left pictures out (too many pixels for one open, memory that ran out,
// a file that names more than it holds); the reason follows on a line of its own.
inline constexpr const char* kPicturesLeftOut = GLYPH_TRANSLATE_NOOP("glyph::text", "部分图片未能载入。");
// After a load one of whose files gave no picture: that file, then why on a line of its own,
// then "另有 2 个文件也未能载入任何图片。" when others of the same load gave none either.
inline constexpr const char* kNothingLoaded = GLYPH_TRANSLATE_NOOP("glyph::text",
                                                                   "未能从文件中载入任何图片: ");
inline constexpr const char* kNothingLoadedMoreBefore = GLYPH_TRANSLATE_NOOP("glyph::text", "另有 ");
inline constexpr const char* kNothingLoadedMoreAfter = GLYPH_TRANSLATE_NOOP("glyph::text",
                                                                            " 个文件也未能载入任何图片。");
// The status line after the icons shown were saved into one icon file and the cursors shown
// beside them were not: "图标文件不能保存光标, 未保存的光标个数: 3".
inline constexpr const char* kCursorsLeftOut =
    GLYPH_TRANSLATE_NOOP("glyph::text", "图标文件不能保存光标, 未保存的光标个数: ");
// A file name, never translated.
inline constexpr const char* kSystemModuleName = "SHELL32.dll";

}  // namespace glyph::text
