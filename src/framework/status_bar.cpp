#include "framework/status_bar.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QStyle>

#include "framework/resource_tables.h"

namespace glyph {
namespace {

constexpr int kPaneMargin = 6;  // pixels of room around a pane's text

// The message pane: a text too long for the pane loses its middle, so that both the start
// (what is shown) and the end (a path's file name) stay readable.
class MessagePane : public QLabel {
 public:
  explicit MessagePane(QWidget* parent) : QLabel(parent) {}

  QString Shown() const { return fontMetrics().elidedText(text(), Qt::ElideMiddle, TextArea().width()); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    drawFrame(&painter);
    const auto align = static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment()).toInt());
    style()->drawItemText(&painter, TextArea(), align, palette(), isEnabled(), Shown(), foregroundRole());
  }

 private:
  QRect TextArea() const { return contentsRect().adjusted(margin(), margin(), -margin(), -margin()); }
};

}  // namespace

CStatusBar::CStatusBar(QWidget* parent) : QStatusBar(parent) { setSizeGripEnabled(true); }

bool CStatusBar::SetIndicators(std::span<const uint32_t> ids, const StringTable& strings) {
  if (ids.empty()) return false;
  for (const PaneInfo& pane : panes_) {
    removeWidget(pane.label);
    delete pane.label;
  }
  panes_.clear();
  for (const uint32_t id : ids) {
    QLabel* label = id == 0 ? new MessagePane(this) : new QLabel(this);
    label->setTextFormat(Qt::PlainText);
    if (id == 0) {
      // Long texts are elided, never widen the window.
      label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      label->setMinimumWidth(1);
      addWidget(label, 1);
    } else {
      const QString text = QString::fromStdString(strings.Load(id));
      label->setText(text);
      label->setAlignment(Qt::AlignCenter);
      label->setFixedWidth(QFontMetrics(label->font()).horizontalAdvance(text) + 2 * kPaneMargin);
      addPermanentWidget(label);
    }
    panes_.push_back({id, label});
  }
  ShowMessagePane();
  return true;
}

uint32_t CStatusBar::PaneId(int index) const {
  return index >= 0 && index < PaneCount() ? panes_[static_cast<size_t>(index)].id : 0;
}

int CStatusBar::CommandToIndex(uint32_t id) const {
  for (int i = 0; i < PaneCount(); ++i) {
    if (panes_[static_cast<size_t>(i)].id == id) return i;
  }
  return -1;
}

QLabel* CStatusBar::Pane(int index) const {
  return index >= 0 && index < PaneCount() ? panes_[static_cast<size_t>(index)].label : nullptr;
}

void CStatusBar::SetPaneText(int index, const QString& text) {
  QLabel* label = Pane(index);
  if (label == nullptr) return;
  if (PaneId(index) == 0) {  // the message pane keeps its prompt logic
    SetMessageText(text);
    return;
  }
  if (label->text() != text) label->setText(text);
}

QString CStatusBar::PaneText(int index) const {
  const QLabel* label = Pane(index);
  return label != nullptr ? label->text() : QString();
}

QString CStatusBar::ShownMessage() const {
  const auto* pane = static_cast<const MessagePane*>(Pane(CommandToIndex(0)));
  return pane != nullptr ? pane->Shown() : QString();
}

void CStatusBar::SetMessageText(const QString& text) {
  message_ = text;
  ShowMessagePane();
}

void CStatusBar::ShowPrompt(const QString& prompt) {
  prompt_ = prompt;
  ShowMessagePane();
}

void CStatusBar::ShowMessagePane() {
  const int index = CommandToIndex(0);
  QLabel* label = Pane(index);
  if (label == nullptr) return;
  const QString& shown = prompt_.isEmpty() ? message_ : prompt_;
  // Idle time writes the same text again and again; only a change repaints.
  if (label->text() != shown) label->setText(shown);
}

}  // namespace glyph
