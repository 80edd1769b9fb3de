#include "app/start_up_file.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <string>

#include "document/start_up_read_ahead.h"
#include "sources/load_budget.h"

namespace glyph {

void StartReadingStartUpFile(int argc, char** argv) {
  // The first argument that is no option, as the command line's file is found; "--" ends
  // the options.
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (options && argument == "--") {
      options = false;
      continue;
    }
    if (options && argument.size() > 1 && argument.front() == '-') continue;
    // As the document template makes the path it opens.
    const QFileInfo file(QString::fromLocal8Bit(argument.c_str()));
    if (!file.isFile()) return;
    StartReadingAhead(QDir::cleanPath(file.absoluteFilePath()).toStdString(), DefaultPixelBudgetBytes());
    return;
  }
}

}  // namespace glyph
