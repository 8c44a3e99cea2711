/* Preloaded into i386 Wine under qemu-i386. It declares what it needs itself, so it builds without 32-bit headers. */

#define RTLD_NEXT ((void*)-1)

enum { ENOEXEC = 8 };
enum { SIGILL = 4, SIGTRAP = 5, SIGFPE = 8, SIGSEGV = 11, SA_SIGINFO = 4, SI_KERNEL = 0x80 };
enum { InfoCodeIndex = 2, ContextTrapIndex = 17 };
enum { DivideTrap = 0, BreakpointTrap = 3, InvalidOpcodeTrap = 6, ProtectionTrap = 13, PageFaultTrap = 14 };

typedef void (*Handler)(int signal, int* info, int* context);

struct Action {
    Handler handler;
    unsigned mask[32];
    int flags;
    void* restorer;
};

extern char** environ;
extern int* __errno_location(void);
extern void* dlsym(void*, const char*);
extern int execve(const char*, char* const*, char* const*);
extern char* getenv(const char*);
extern int unsetenv(const char*);

static Handler wineHandlers[SIGSEGV + 1];

__attribute__((constructor)) static void HideFromChildren(void)
{
    unsetenv("LD_PRELOAD");
}

/* Wine starts a child process by executing its i386 loader, which the kernel refuses. The wrapper takes over. */
int execv(const char* path, char* const argv[])
{
    execve(path, argv, environ);
    return *__errno_location() == ENOEXEC ? execve(getenv("WINE_QEMU_WRAPPER"), argv, environ) : -1;
}

static int TrapNumber(int signal, const int* info)
{
    switch (signal) {
    case SIGILL: return InvalidOpcodeTrap;
    case SIGTRAP: return BreakpointTrap;
    case SIGFPE: return DivideTrap;
    default: return info[InfoCodeIndex] == SI_KERNEL ? ProtectionTrap : PageFaultTrap;
    }
}

/* qemu leaves the trap number at -1, and Wine would report every access violation as an illegal instruction. */
static void AddTrapNumber(int signal, int* info, int* context)
{
    if (context[ContextTrapIndex] == -1)
        context[ContextTrapIndex] = TrapNumber(signal, info);
    wineHandlers[signal](signal, info, context);
}

int sigaction(int signal, const struct Action* action, struct Action* old)
{
    int (*real)(int, const struct Action*, struct Action*) = dlsym(RTLD_NEXT, "sigaction");
    const int isFault = signal == SIGILL || signal == SIGTRAP || signal == SIGFPE || signal == SIGSEGV;
    if (!isFault || !action || !(action->flags & SA_SIGINFO))
        return real(signal, action, old);

    struct Action wrapped = *action;
    wineHandlers[signal] = action->handler;
    wrapped.handler = AddTrapNumber;
    return real(signal, &wrapped, old);
}
