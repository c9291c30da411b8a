// Linked into every test program: before main() runs, the process gets a
// home, XDG folders and a runtime folder of its own in a new temporary
// folder, and the offscreen platform, so that no test, however it is
// started, reads or writes the user's settings, data files or
// single-instance socket. Programs a test starts inherit the same folders.

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const Marker = "ZORUVOR_TEST_ROOT";

int removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    return ::remove(path);
}

class TestIsolation
{
public:
    TestIsolation()
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (std::getenv(Marker))
            return; // started by another test: share its folders
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zoruvor-test.XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::perror("zoruvor test isolation");
            std::abort();
        }
        m_root = pattern;
        struct Folder
        {
            const char *variable;
            const char *name;
        };
        for (const Folder &folder : {Folder {"HOME", "home"}, Folder {"XDG_CONFIG_HOME", "config"},
                 Folder {"XDG_DATA_HOME", "data"}, Folder {"XDG_CACHE_HOME", "cache"},
                 Folder {"XDG_RUNTIME_DIR", "runtime"}}) {
            const std::string path = m_root + "/" + folder.name;
            if (::mkdir(path.c_str(), 0700) != 0) {
                std::perror("zoruvor test isolation");
                std::abort();
            }
            ::setenv(folder.variable, path.c_str(), 1);
        }
        ::setenv(Marker, m_root.c_str(), 1);
    }

    ~TestIsolation()
    {
        if (!m_root.empty())
            ::nftw(m_root.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }

private:
    std::string m_root;
};

const TestIsolation Isolation;

} // namespace
