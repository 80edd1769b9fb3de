#pragma once
// Dialog 135, "图像批量保存": the window over the batch save dialog's values. OK is enabled
// while the folder edit holds a character; it runs the values' checks, which may report an
// error and keep the dialog open.
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace glyph {

class CSaveImagesDlg;
class MessageSink;

class SaveImagesWindow : public QDialog {
  Q_OBJECT

 public:
  // sink receives the dialog's error messages; null for message boxes over this window.
  explicit SaveImagesWindow(CSaveImagesDlg& values, QWidget* parent = nullptr, MessageSink* sink = nullptr);
  ~SaveImagesWindow() override;

  // The folder picker behind "选择...", given the folder edit's text to start from; the
  // chosen folder or nullopt.
  std::function<std::optional<std::string>(QWidget* owner, const std::string& startFolder)> browseForFolder;

  void OnBrowse();
  void OnChangeFolder();
  // OK: accepted only when the folder checks pass.
  void accept() override;

  QLineEdit* folderEdit = nullptr;      // 1006
  QPushButton* browseButton = nullptr;  // 1007
  QPushButton* okButton = nullptr;      // 1
  QLineEdit* prefixEdit = nullptr;      // 1009
  QPushButton* cancelButton = nullptr;  // 2
  QLabel* folderLabel = nullptr;
  QLabel* prefixLabel = nullptr;
  QCheckBox* createFolderBox = nullptr;  // 1014
  QCheckBox* savePngBox = nullptr;       // 1015, under the prefix

 private:
  void OnInitDialog();

  CSaveImagesDlg& values_;
  std::unique_ptr<MessageSink> ownSink_;
  MessageSink* sink_;
};

}  // namespace glyph
