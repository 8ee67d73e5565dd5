// The hold and the close at the interpreter's end (TarnwickInterpreterEnd.h).
#include "TarnwickInterpreterEnd.h"

#include "TarnwickPythonInclude.h"

#include "TarnwickEventLoopLock.h"
#include "TarnwickThreadContext.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>

#include <elf.h>
#include <link.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

namespace TarnwickInterpreterEnd {

namespace {

// How long the end waits for threads inside Python in all. Long enough for a worker that is
// finishing (writing its result, leaving its loop), short enough that a script whose thread
// never ends still ends promptly.
constexpr std::chrono::milliseconds kHoldTime{2000};
// How long the close then waits for the threads it let in just before it to finish the scope
// they were entering: a handler that a worker's event loop was starting, whose receiver the end
// takes off next.
constexpr std::chrono::milliseconds kLateEntryTime{250};
// How often the hold looks again at the started threads, whose end wakes nothing.
constexpr std::chrono::milliseconds kStartedThreadsPoll{5};

std::atomic<int> s_scopesInside{0};  // open outermost lock scopes, on any thread
std::atomic<bool> s_holding{false};
std::mutex s_holdMutex;
std::condition_variable s_allLeft;
pthread_t s_endingThread;  // written before closed is set, read after it is seen set

// ---------------------------------------------------------------- threads the interpreter ends
//
// CPython 3.12 ends a thread that waits for the interpreter lock while the interpreter
// finalizes (take_gil calls PyThread_exit_thread, which calls pthread_exit). pthread_exit
// unwinds the thread's stack with a forced unwind, which runs the destructors of every C++ frame
// on its way: our lock scopes then give back a lock the thread does not hold (a fatal error),
// handles drop references without it, and a destructor that was taking the lock back ends the
// process, as no exception may leave it. Such a thread must stop where it stands instead, as
// later versions of CPython stop it.
//
// So at the close, the slot of libpython's global offset table through which it calls
// pthread_exit is pointed at a function that stops a thread the end has shut out, and exits any
// other as before. pthread_exit is in the C library, so libpython calls it through that slot
// however it was built (with or without a procedure linkage table, interposable or not); its
// only caller there is PyThread_exit_thread, and an extension module that ends a thread reaches
// it through libpython too. Where the slot cannot be found (a libpython linked statically
// together with the C library, an ELF format not read here) nothing is changed and such a
// thread is unwound as before.

[[noreturn]] void exitOrStop(void* result)
{
  if (detail::closed.load() && !detail::isEndingThread()) {
    detail::stopShutOutThread();
  }
  pthread_exit(result);
}

struct SlotSearch
{
  uintptr_t address;  // of a function of libpython, telling which loaded object it is
  void** slot = nullptr;
  bool inRelro = false;
};

#if defined(__x86_64__)
constexpr unsigned kJumpSlot = R_X86_64_JUMP_SLOT;
constexpr unsigned kGlobalData = R_X86_64_GLOB_DAT;
#elif defined(__aarch64__)
constexpr unsigned kJumpSlot = R_AARCH64_JUMP_SLOT;
constexpr unsigned kGlobalData = R_AARCH64_GLOB_DAT;
#endif

#if defined(__x86_64__) || defined(__aarch64__)
int findExitSlot(dl_phdr_info* info, size_t, void* data)
{
  SlotSearch* search = static_cast<SlotSearch*>(data);
  const uintptr_t base = info->dlpi_addr;
  bool contains = false;
  const ElfW(Dyn)* dynamic = nullptr;
  uintptr_t relroStart = 0;
  uintptr_t relroEnd = 0;
  for (int i = 0; i < info->dlpi_phnum; i++) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    const uintptr_t start = base + header.p_vaddr;
    if (header.p_type == PT_LOAD && search->address >= start && search->address < start + header.p_memsz) {
      contains = true;
    } else if (header.p_type == PT_DYNAMIC) {
      dynamic = reinterpret_cast<const ElfW(Dyn)*>(start);
    } else if (header.p_type == PT_GNU_RELRO) {
      relroStart = start;
      relroEnd = start + header.p_memsz;
    }
  }
  if (!contains) {
    return 0;
  }
  if (!dynamic) {
    return 1;
  }
  // The C library's loader has relocated these addresses already; a loader that has not leaves
  // them below the object's base.
  auto address = [base](ElfW(Addr) value) { return value < base ? base + value : value; };
  const char* strings = nullptr;
  const ElfW(Sym)* symbols = nullptr;
  const ElfW(Rela)* tables[2] = {nullptr, nullptr};
  size_t sizes[2] = {0, 0};
  bool pltIsRela = false;
  for (const ElfW(Dyn)* entry = dynamic; entry->d_tag != DT_NULL; entry++) {
    switch (entry->d_tag) {
    case DT_STRTAB:
      strings = reinterpret_cast<const char*>(address(entry->d_un.d_ptr));
      break;
    case DT_SYMTAB:
      symbols = reinterpret_cast<const ElfW(Sym)*>(address(entry->d_un.d_ptr));
      break;
    case DT_JMPREL:
      tables[0] = reinterpret_cast<const ElfW(Rela)*>(address(entry->d_un.d_ptr));
      break;
    case DT_PLTRELSZ:
      sizes[0] = entry->d_un.d_val;
      break;
    case DT_PLTREL:
      pltIsRela = entry->d_un.d_val == DT_RELA;
      break;
    case DT_RELA:
      tables[1] = reinterpret_cast<const ElfW(Rela)*>(address(entry->d_un.d_ptr));
      break;
    case DT_RELASZ:
      sizes[1] = entry->d_un.d_val;
      break;
    default:
      break;
    }
  }
  if (!strings || !symbols || !pltIsRela) {
    return 1;
  }
  for (int t = 0; t < 2; t++) {
    for (size_t i = 0; tables[t] && i < sizes[t] / sizeof(ElfW(Rela)); i++) {
      const ElfW(Rela)& relocation = tables[t][i];
      const unsigned type = ELF64_R_TYPE(relocation.r_info);
      const unsigned symbol = ELF64_R_SYM(relocation.r_info);
      if ((type == kJumpSlot || type == kGlobalData) && symbol != 0
          && std::strcmp(strings + symbols[symbol].st_name, "pthread_exit") == 0) {
        search->slot = reinterpret_cast<void**>(base + relocation.r_offset);
        const uintptr_t slot = reinterpret_cast<uintptr_t>(search->slot);
        search->inRelro = slot >= relroStart && slot < relroEnd;
        return 1;
      }
    }
  }
  return 1;
}
#endif

void stopThreadsTheInterpreterEnds()
{
#if defined(__x86_64__) || defined(__aarch64__)
  SlotSearch search{reinterpret_cast<uintptr_t>(&Py_FinalizeEx)};
  dl_iterate_phdr(findExitSlot, &search);
  if (!search.slot) {
    return;
  }
  // A slot the loader made read-only after relocating it is made writable for the one write.
  const uintptr_t pageSize = uintptr_t(sysconf(_SC_PAGESIZE));
  void* page = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(search.slot) & ~(pageSize - 1));
  if (search.inRelro && mprotect(page, pageSize, PROT_READ | PROT_WRITE) != 0) {
    return;
  }
  void* const target = reinterpret_cast<void*>(&exitOrStop);
  __atomic_store_n(search.slot, target, __ATOMIC_RELEASE);
  if (search.inRelro) {
    mprotect(page, pageSize, PROT_READ);
  }
#endif
}

}  // namespace

namespace detail {

std::atomic<bool> closed{false};
std::atomic<bool> finalized{false};
std::atomic<int> entering{0};

bool isEndingThread()
{
  return pthread_equal(pthread_self(), s_endingThread) != 0;
}

void stopShutOutThread()
{
  // Holds no lock of the interpreter's or the runtime's: it stops on its way in. Signals are
  // still handled; nothing wakes it for good.
  for (;;) {
    pause();
  }
}

void enteringDone()
{
  entering.fetch_sub(1);
  if (s_holding.load()) {
    std::lock_guard<std::mutex> lock(s_holdMutex);
    s_allLeft.notify_all();
  }
}

}  // namespace detail

void entered()
{
  TarnwickThreadContext::here().lockScopes++;
  s_scopesInside.fetch_add(1);
}

void left()
{
  TarnwickThreadContext::here().lockScopes--;
  s_scopesInside.fetch_sub(1);
  if (s_holding.load()) {
    std::lock_guard<std::mutex> lock(s_holdMutex);
    s_allLeft.notify_all();
  }
}

bool deletionWaitsForStoppedThreads(QObject* object)
{
  // A pool's destructor joins its threads, Qt 6.4's without a bound, the idle ones too, and so
  // would a wait for its jobs that found them done. Once the end has closed, a pool thread that
  // finishes delivers its last pass of deferred deletions: the objects its jobs made there go,
  // their shells take the lock, and the thread stops at the door for good. A pool is never joined
  // then: it stays, and so does an object that owns one.
  return detail::closed.load() && TarnwickEventLoopLock::ownsThreadPool(object);
}

void holdThenClose(const QList<QPointer<QThread>>& started)
{
  s_endingThread = pthread_self();
  // A host may end the runtime inside a lock scope of its own.
  const int own = TarnwickThreadContext::here().lockScopes;
  auto allOut = [own] { return s_scopesInside.load() == own && detail::entering.load() == 0; };
  auto allFinished = [&started] {
    return std::all_of(started.begin(), started.end(), [](const QPointer<QThread>& t) { return !t || t->isFinished(); });
  };
  const auto deadline = std::chrono::steady_clock::now() + kHoldTime;
  // Threads inside Python need the lock to get out.
  TarnwickEventLoopLock::LockFreeWait withoutLock;
  std::unique_lock<std::mutex> lock(s_holdMutex);
  s_holding.store(true);
  s_allLeft.wait_until(lock, deadline, allOut);
  // A started thread that has not entered Python yet is inside no scope: its end is looked for.
  while (!allFinished() && std::chrono::steady_clock::now() < deadline) {
    s_allLeft.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() + kStartedThreadsPoll));
    s_allLeft.wait_until(lock, deadline, allOut);
  }
  stopThreadsTheInterpreterEnds();
  detail::closed.store(true);
  // A thread let in just before is inside a scope, or taking the lock for one, and would still
  // be there when the end takes off the handler it runs.
  s_allLeft.wait_until(lock, std::max(deadline, std::chrono::steady_clock::now() + kLateEntryTime), allOut);
  s_holding.store(false);
}

void interpreterFinalized()
{
  detail::finalized.store(true);
}

}  // namespace TarnwickInterpreterEnd
