#pragma once
// A file size limit for as long as the object lives: every write that would pass it fails
// for real, as on a full disk (the signal the kernel sends for it is ignored meanwhile).
#include <csignal>
#include <sys/resource.h>

class LimiteFile {
  public:
    explicit LimiteFile(rlim_t byte) {
        getrlimit(RLIMIT_FSIZE, &Prima);
        Segnale = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit ridotto{byte, Prima.rlim_max};
        Attivo = setrlimit(RLIMIT_FSIZE, &ridotto) == 0;
    }
    ~LimiteFile() {
        setrlimit(RLIMIT_FSIZE, &Prima);
        std::signal(SIGXFSZ, Segnale);
    }
    LimiteFile(const LimiteFile&) = delete;
    LimiteFile& operator=(const LimiteFile&) = delete;

    // Whether the limit is in force.
    bool Attivo = false;

  private:
    rlimit Prima{};
    void (*Segnale)(int) = nullptr;
};
