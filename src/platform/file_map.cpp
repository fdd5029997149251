#include "platform/file_map.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csetjmp>
#include <csignal>

namespace {

// While a scan runs, a bus error inside its mapping (the file was cut short
// by another program, and the page is gone) jumps back here instead of
// ending the program. Any other bus error goes to the handler that was there
// before.
sigjmp_buf scan_escape;
volatile sig_atomic_t scanning = 0;
const uint8_t* volatile mapped_begin = nullptr;
const uint8_t* volatile mapped_end = nullptr;
struct sigaction previous_bus_action;

void onBusError(int, siginfo_t* info, void*) {
    const auto* address = static_cast<const uint8_t*>(info->si_addr);
    if (scanning && address >= mapped_begin && address < mapped_end) siglongjmp(scan_escape, 1);
    // Not ours: the faulting instruction runs again under the old handler.
    sigaction(SIGBUS, &previous_bus_action, nullptr);
}

int64_t fileLength(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

// The scan, with the bus error caught around it; false when it was cut off.
bool scanGuarded(const uint8_t* bytes, size_t n, const uint8_t* map_begin, size_t map_length,
                 const MappedScan& scan) {
    struct sigaction catcher {};
    catcher.sa_sigaction = onBusError;
    catcher.sa_flags = SA_SIGINFO;
    sigemptyset(&catcher.sa_mask);
    if (sigaction(SIGBUS, &catcher, &previous_bus_action) != 0) return false;
    mapped_begin = map_begin;
    mapped_end = map_begin + map_length;
    bool whole = false;
    if (sigsetjmp(scan_escape, 1) == 0) {
        scanning = 1;
        scan(bytes, n);
        whole = true;
    }
    scanning = 0;
    sigaction(SIGBUS, &previous_bus_action, nullptr);
    return whole;
}

}  // namespace

bool platScanMapped(FILE* f, int64_t offset, size_t n, const MappedScan& scan) {
    if (f == nullptr || offset < 0 || n == 0) return false;
    const int fd = fileno(f);
    const int64_t length = fileLength(fd);
    if (length < 0 || offset + static_cast<int64_t>(n) > length) return false;
    const auto page = static_cast<int64_t>(::sysconf(_SC_PAGESIZE));
    const int64_t aligned = offset - offset % page;
    const auto map_length = static_cast<size_t>(offset - aligned) + n;
    // The pages are brought in at once: one system call instead of a fault
    // per few pages (or per large page, for a file the page cache holds in
    // large pages, where mapping costs next to nothing).
    void* map = ::mmap(nullptr, map_length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd,
                       static_cast<off_t>(aligned));
    if (map == MAP_FAILED) return false;
    const auto* base = static_cast<const uint8_t*>(map);
    const bool whole = scanGuarded(base + (offset - aligned), n, base, map_length, scan);
    ::munmap(map, map_length);
    return whole;
}
