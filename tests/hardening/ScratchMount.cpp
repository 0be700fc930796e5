#include "ScratchMount.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace gt::hardening {

ScratchMount::ScratchMount(std::string folder, std::size_t sizeInBytes)
    : folder_(std::move(folder)) {
  if (geteuid() != 0) {
    problem_ = "mounting a tmpfs needs the superuser";
    return;
  }
  const std::string options = "size=" + std::to_string(sizeInBytes) + ",mode=0777";
  if (mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    problem_ = std::string("mounting a tmpfs failed (") + std::strerror(errno) + ")";
    return;
  }
  mounted_ = true;
}

ScratchMount::~ScratchMount() {
  if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
}

bool ScratchMount::remountReadOnly() {
  return mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
               nullptr) == 0;
}

void ScratchMount::fillUp() {
  const std::string filler = folder_ + "/filler";
  const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  char block[512];
  std::memset(block, 'f', sizeof block);
  while (write(fd, block, sizeof block) > 0) {
  }
  while (write(fd, block, 1) > 0) {
  }
  close(fd);
}

}  // namespace gt::hardening
