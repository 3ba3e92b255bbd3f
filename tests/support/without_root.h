#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ombrivale::testing {

// A user without root rights for tests of what the system refuses to such a
// user: the tests run as root here, and a root process writes files whatever
// their permission bits say.
struct PlainUser {
  uid_t uid;
  gid_t gid;
};

// The user "nobody" when this process runs as root (and so must give up its
// rights to be refused anything); nothing when it runs as a plain user
// already, or when there is no such user.
inline std::optional<PlainUser> UserToBecome() {
  if (::geteuid() != 0) return std::nullopt;
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) return std::nullopt;
  return PlainUser{nobody->pw_uid, nobody->pw_gid};
}

// True when tests can run code as a user without root rights: either this
// process has none, or it can become "nobody".
inline bool CanRunWithoutRoot() { return ::geteuid() != 0 || UserToBecome().has_value(); }

// Gives `path` to the user that RunWithoutRoot runs as (nothing to do when
// the tests do not run as root).
inline void GiveToPlainUser(const std::filesystem::path& path) {
  if (const std::optional<PlainUser> user = UserToBecome())
    if (::chown(path.c_str(), user->uid, user->gid) != 0) throw std::runtime_error("cannot chown " + path.string());
}

// Runs `body` in a child process without root rights (as "nobody" when this
// process is root, belonging to the supplementary `groups` besides its own)
// and returns the text it returned; the test checks that text and the files
// afterwards. A child that cannot give up its rights, or that dies, returns
// a text that says so. The child ends without running this process's exit
// handlers. A plain user keeps the groups it has.
inline std::string RunWithoutRoot(const std::function<std::string()>& body, const std::vector<gid_t>& groups = {}) {
  const std::optional<PlainUser> user = UserToBecome();
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe to the child";
  const pid_t pid = ::fork();
  if (pid < 0) return "no child process";
  if (pid == 0) {
    ::close(fds[0]);
    std::string out;
    if (user && (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(user->gid) != 0 ||
                 ::setuid(user->uid) != 0))
      out = "the child could not give up its root rights";
    else if (::geteuid() == 0)
      out = "the child still has root rights";
    else
      out = body();
    const char* at = out.data();
    std::size_t left = out.size();
    while (left > 0) {
      const ssize_t written = ::write(fds[1], at, left);
      if (written <= 0) break;
      at += written;
      left -= static_cast<std::size_t>(written);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string out;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(got));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child process died: " + out;
  return out;
}

}  // namespace ombrivale::testing
