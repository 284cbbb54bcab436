// Mount identities and mount points, from statx and /proc/self/mountinfo.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace host::linux_host {

// The identity of the mount that the open file `fd` lies on; distinct for every
// mount, bind mounts of the same device included.
std::optional<std::uint64_t> MountIdOf(int fd);

// Where the mount that holds the open file `fd` is mounted, or empty text.
std::string MountPointOf(int fd);

} // namespace host::linux_host
