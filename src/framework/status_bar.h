#pragma once
// The status bar: a row of panes named by ids. Pane id 0 is the stretching message pane;
// every other pane is as wide as its string and shows it first. The message pane shows the
// prompt of the highlighted menu item or toolbar button while there is one, otherwise the
// last message text.
#include <QStatusBar>
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

class QLabel;

namespace glyph {

class StringTable;

class CStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  explicit CStatusBar(QWidget* parent);

  // Replaces the panes; strings gives each pane's text and width. False for an empty list.
  bool SetIndicators(std::span<const uint32_t> ids, const StringTable& strings);
  int PaneCount() const { return static_cast<int>(panes_.size()); }
  uint32_t PaneId(int index) const;
  int CommandToIndex(uint32_t id) const;  // -1 when no pane has id
  void SetPaneText(int index, const QString& text);
  QString PaneText(int index) const;
  QLabel* Pane(int index) const;

  // What the message pane shows once no prompt is up.
  void SetMessageText(const QString& text);
  QString MessageText() const { return message_; }
  // What the message pane paints: its text, elided in the middle to the pane's width.
  QString ShownMessage() const;
  // A prompt over the message text; an empty prompt ends it.
  void ShowPrompt(const QString& prompt);

 private:
  void ShowMessagePane();

  struct PaneInfo {
    uint32_t id;
    QLabel* label;
  };
  std::vector<PaneInfo> panes_;
  QString message_;
  QString prompt_;
};

}  // namespace glyph
