#include "win32/files/free_space.h"

#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>

namespace glyph {
namespace {

// File systems that store every byte of a file in full blocks, so that free blocks bound
// what fits: ext2, ext3 and ext4, XFS, tmpfs, JFS, FAT and exFAT. Not btrfs, ZFS, bcachefs
// F2FS or NTFS (they may compress), nor overlays, network and FUSE file systems, whose figures
// belong to what lies beneath them.
constexpr std::array<long, 6> kFullByteFileSystems{
    0xEF53,      // ext2, ext3, ext4
    0x58465342,  // XFS
    0x01021994,  // tmpfs
    0x3153464A,  // JFS
    0x4D44,      // FAT
    0x2011BAB0,  // exFAT
};

bool StoresFullBytes(long type) {
  for (const long known : kFullByteFileSystems) {
    if (type == known) return true;
  }
  return false;
}

}  // namespace

std::optional<uint64_t> FreeBytesIn(const std::string& folder) {
  const std::string path = folder.empty() ? "." : folder;
  struct statfs kind {};
  if (::statfs(path.c_str(), &kind) != 0 || !StoresFullBytes(static_cast<long>(kind.f_type))) {
    return std::nullopt;
  }
  struct statvfs room {};
  if (::statvfs(path.c_str(), &room) != 0) return std::nullopt;
  const uint64_t blocks = ::geteuid() == 0 ? room.f_bfree : room.f_bavail;
  const uint64_t blockSize = room.f_frsize != 0 ? room.f_frsize : room.f_bsize;
  if (blockSize != 0 && blocks > UINT64_MAX / blockSize) return UINT64_MAX;
  return blocks * blockSize;
}

}  // namespace glyph
