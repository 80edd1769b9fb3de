/*
 * Runs one callback each time the thread's event dispatcher is about to block, with a flag that
 * turns nested calls away.
 */
#include "framework/idle_processor.h"

#include <QAbstractEventDispatcher>
#include <QThread>

namespace glyph {

IdleProcessor::IdleProcessor(std::function<void()> work, QObject* parent)
    : QObject(parent), work_(std::move(work)) {
  // A thread without a dispatcher gives null; then only direct RunIdle calls run the work.
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread())) {
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { RunIdle(); });
  }
}

bool IdleProcessor::RunIdle() {
  if (running_ || !work_) return false;
  running_ = true;
  ++runs_;
  work_();
  running_ = false;
  return true;
}

}  // namespace glyph
