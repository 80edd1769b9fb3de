#pragma once
// Dialog 100, "About Glyphcrate": the program's name and version, the maker's notice, the
// web site as a link and the contact address in an edit that can be selected and copied.
#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace glyph {

class HyperLink;

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);

  HyperLink* link = nullptr;  // 1017, opens the maker's web site
  std::string contactText;    // shown in 1018

  QLabel* iconLabel = nullptr;
  QLabel* versionLabel = nullptr;
  QPushButton* okButton = nullptr;
  QLineEdit* contactEdit = nullptr;  // 1018
};

}  // namespace glyph
