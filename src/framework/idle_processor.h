#pragma once
// Idle time: whenever the event loop has handled what was waiting and is about to wait for
// more, the idle work runs once. Work that itself processes events cannot start it again.
#include <QObject>
#include <functional>

namespace glyph {

class IdleProcessor : public QObject {
  Q_OBJECT

 public:
  // Hooks into the event dispatcher of the calling thread; QCoreApplication must exist.
  explicit IdleProcessor(std::function<void()> work, QObject* parent = nullptr);

  // Runs the work unless it is already running. True when it ran.
  bool RunIdle();
  int Runs() const { return runs_; }

 private:
  std::function<void()> work_;
  bool running_ = false;
  int runs_ = 0;
};

}  // namespace glyph
