#include "app/program_art.h"

#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <string>
#include <vector>

#include "model/image_item_list.h"
#include "win32/files/data_folder.h"
#include "win32/files/file_error.h"
#include "formats/images/dib_decoder.h"
#include "win32/images/image_handles.h"
#include "win32/modules/module_loader.h"
#include "sources/icon_file_reader.h"
#include "sources/module_icons.h"
#include "view/ready_picture.h"

// The resources live in a static library: nothing would pull them into the program
// unless they are registered by name.
static void RegisterProgramResources() { Q_INIT_RESOURCE(glyphcrate); }

namespace glyph {
namespace {

constexpr uint16_t kProgramIconGroup = 128;

// The program's data folder: share/glyphcrate of an installed tree, else the build's.
std::vector<std::string> DataFolders() { return {ProgramDataFolder()}; }

bool IsFile(const std::string& path) { return QFileInfo(QString::fromStdString(path)).isFile(); }

// Every picture of the items as one icon; the items' handles are released.
QIcon IconFromItems(ImageItemList& items) {
  QIcon icon;
  for (const ImageItem& item : items) {
    if (const IconImage* image = FindIcon(item.handle)) {
      const QSize size = IconOwnSize(*image);
      if (std::optional<ReadyPicture> ready = RenderIcon(*image, 0, size.height())) {
        icon.addPixmap(QPixmap::fromImage(ready->image));
      }
    }
    DestroyIcon(item.handle);
  }
  items.Clear();
  return icon;
}

QIcon FromIconFile(const std::string& path) {
  ImageItemList icons;
  ImageItemList standard;
  try {
    ReadIconFile(path, icons, standard);
  } catch (const FileOpenError&) {
    return {};
  }
  return IconFromItems(icons);
}

QIcon FromModule(const std::string& path) {
  HMODULE module = LoadLibraryA(path);
  if (module == nullptr) return {};
  ImageItemList icons;
  LoadIconGroup(ResourceName::Number(kProgramIconGroup), module, icons, nullptr);
  FreeLibrary(module);
  return IconFromItems(icons);
}

}  // namespace

QImage LoadToolbarBitmap() {
  static const bool registered = (RegisterProgramResources(), true);
  (void)registered;
  QFile file(QStringLiteral(":/glyphcrate/toolbar.bmp"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  const Result<Dib> dib = decodeBitmapFile(ByteView(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                                    static_cast<size_t>(bytes.size())));
  if (!dib) return {};
  return BitmapAsImage(*dib);
}

QIcon LoadProgramIcon() {
  // Read each time it is asked for (twice a run): a QIcon kept in a static would outlive
  // the application object of Qt.
  for (const std::string& folder : DataFolders()) {
    const std::string file = folder + "/glyphcrate.ico";
    if (!IsFile(file)) continue;
    QIcon found = FromIconFile(file);
    if (!found.isNull()) return found;
  }
  for (const std::string& folder : DataFolders()) {
    const std::string module = folder + "/SHELL32.dll";
    if (!IsFile(module)) continue;
    QIcon found = FromModule(module);
    if (!found.isNull()) return found;
  }
  return QIcon();
}

}  // namespace glyph
