/*
 * Writes a byte string to a path by one of two routes, chosen from what stat reports about the
 * target. An existing device or pipe is opened and written directly, a directory is refused, and
 * any other target goes through a temporary sibling that is flushed, closed and renamed. Both
 * routes share writeAll and carry errors as errno values until the message is built.
 */
#include "engine/core/FileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kb {

namespace {

// Every byte, through short writes and interruptions; 0 or the errno of the failure.
int writeAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // No progress on a non-empty request would repeat forever, so it ends as an error.
        if (n == 0) return EIO;
        done += static_cast<size_t>(n);
    }
    return 0;
}

}  // namespace

bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& why) {
    auto failed = [&](const std::string& what, int err) {
        why = "cannot write " + what + ": " + std::strerror(err);
        return false;
    };
    struct stat st{};
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) return failed(file.string(), EISDIR);
        const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return failed(file.string(), errno);
        int err = writeAll(fd, bytes);
        if (::close(fd) != 0 && err == 0) err = errno;
        return err == 0 || failed(file.string(), err);
    }
    std::filesystem::path part = file;
    // Appends to the file name without a separator, so the rename stays within one directory.
    part += ".part";
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return failed(part.string(), errno);
    int err = writeAll(fd, bytes);
    // A full disk can show first when the data goes out, so the flush and the close count too.
    if (err == 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        ::unlink(part.c_str());
        return failed(part.string(), err);
    }
    if (::rename(part.c_str(), file.c_str()) != 0) {
        // Saved before the unlink, which may overwrite errno.
        err = errno;
        ::unlink(part.c_str());
        return failed(file.string(), err);
    }
    return true;
}

}  // namespace kb
