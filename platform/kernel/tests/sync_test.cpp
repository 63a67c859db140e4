/*
 * Tests mutexes, semaphores and threads through their handles, within one process and against a
 * child. ChildCreates runs a child that tries to create a named mutex and hands back its exit
 * code: 0 for a new name, 183 for one that exists. Time-outs of 0 poll the state without waiting;
 * the longer one runs on the virtual clock, which AdvanceUntil moves while a second thread waits.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/kernel/clock.h"
#include "platform/kernel/process.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/tests/path_fixture.h"
#include "platform/kernel/thread.h"

namespace {

class SyncTest : public TempDriveTest {
protected:
    void SetUp() override
    {
        TempDriveTest::SetUp();
        fs::create_symlink(PROCESS_CHILD, root / "procchild");
        fs::current_path(root);
        // The process id keeps the name apart from that of another test run at the same time.
        name = "Pelmora-" + std::to_string(::getpid());
    }
    void TearDown() override
    {
        win::clock::SetVirtual(false);
        TempDriveTest::TearDown();
    }

    // The exit code of a child that tries to create the mutex; environment as for CreateProcess.
    win::DWORD ChildCreates(const std::string& mutexName, const char* environment = nullptr)
    {
        std::string cmd = "procchild.exe mutex=" + mutexName;
        win::STARTUPINFO si;
        win::PROCESS_INFORMATION pi;
        // The environment parameter is not const, hence the cast. A child that fails to start
        // gives 0xdead, which is none of the child's own codes.
        if (!win::CreateProcess(nullptr, cmd.data(), nullptr, nullptr, win::FALSE, 0,
                                const_cast<char*>(environment), nullptr, &si, &pi))
            return 0xdead;
        win::WaitForSingleObject(pi.hProcess, win::INFINITE);
        win::DWORD code = 0;
        win::GetExitCodeProcess(pi.hProcess, &code);
        win::CloseHandle(pi.hProcess);
        win::CloseHandle(pi.hThread);
        return code;
    }

    std::string name;
};

TEST_F(SyncTest, NamedMutexRefusesASecondHolder)
{
    win::SetLastError(win::ERROR_ALREADY_EXISTS); // a stale code must not leak through
    win::HANDLE first = win::CreateMutex(nullptr, win::TRUE, name.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(win::GetLastError(), win::ERROR_SUCCESS);
    // The child runs while this process holds the name, so it must find the mutex there.
    EXPECT_EQ(ChildCreates(name), 183u);

    win::HANDLE again = win::CreateMutex(nullptr, win::FALSE, name.c_str());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(win::GetLastError(), win::ERROR_ALREADY_EXISTS);
    EXPECT_EQ(ChildCreates(name + "-other"), 0u);

    win::CloseHandle(first);
    EXPECT_EQ(ChildCreates(name), 183u); // still held through the second handle
    win::CloseHandle(again);
    EXPECT_EQ(ChildCreates(name), 0u);
}

TEST_F(SyncTest, NamesBelongToOneDesktop)
{
    win::HANDLE h = win::CreateSemaphore(nullptr, 0, 100, name.c_str());
    ASSERT_NE(h, nullptr);
    std::string env = "XDG_RUNTIME_DIR=" + root.string();
    // An environment block is a row of NUL-ended strings with one more NUL at its end.
    env.push_back('\0');
    env += "WIN_BACKEND=headless";
    env.push_back('\0');
    std::string other = env + "WIN_DESKTOP=" + (root / "desk2").string();
    other.push_back('\0');
    other.push_back('\0');
    // Added after other was copied from env: with this NUL already in place, the copy's block
    // would end before WIN_DESKTOP.
    env.push_back('\0');
    EXPECT_EQ(ChildCreates(name, other.c_str()), 0u);
    EXPECT_EQ(ChildCreates(name, env.c_str()), 183u);
    win::CloseHandle(h);
}

TEST_F(SyncTest, SemaphoreCountsAndRefusesTooManyPosts)
{
    win::HANDLE s = win::CreateSemaphore(nullptr, 0, 2, nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(win::WaitForSingleObject(s, 0), win::WAIT_TIMEOUT);
    win::LONG previous = -1;
    // Two posts take the count from 0 to its maximum of 2; previous receives the count before
    // them.
    EXPECT_TRUE(win::ReleaseSemaphore(s, 2, &previous));
    EXPECT_EQ(previous, 0);
    // A refused post must leave the count as it was: the next two waits succeed and the third
    // times out.
    EXPECT_FALSE(win::ReleaseSemaphore(s, 1, nullptr));
    EXPECT_EQ(win::GetLastError(), win::ERROR_TOO_MANY_POSTS);
    EXPECT_EQ(win::WaitForSingleObject(s, 0), win::WAIT_OBJECT_0);
    EXPECT_EQ(win::WaitForSingleObject(s, 0), win::WAIT_OBJECT_0);
    EXPECT_EQ(win::WaitForSingleObject(s, 0), win::WAIT_TIMEOUT);
    // A starting count above the maximum is refused.
    EXPECT_EQ(win::CreateSemaphore(nullptr, 3, 2, nullptr), nullptr);
    EXPECT_TRUE(win::CloseHandle(s));

    win::HANDLE named = win::CreateSemaphore(nullptr, 1, 1, name.c_str());
    EXPECT_EQ(win::CreateMutex(nullptr, win::FALSE, name.c_str()), nullptr); // one name, one kind
    EXPECT_EQ(win::GetLastError(), win::ERROR_INVALID_HANDLE);
    win::CloseHandle(named);
}

TEST_F(SyncTest, MutexBelongsToTheThreadThatOwnsIt)
{
    win::HANDLE m = win::CreateMutex(nullptr, win::TRUE, nullptr);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(win::WaitForSingleObject(m, 0), win::WAIT_OBJECT_0); // owner again: depth 2
    win::DWORD other = 0xdead;
    // Joined at once, so the plain variable other is not used by two threads at the same time.
    std::thread([&] {
        other = win::WaitForSingleObject(m, 0);
        EXPECT_FALSE(win::ReleaseMutex(m));
        EXPECT_EQ(win::GetLastError(), win::ERROR_NOT_OWNER);
    }).join();
    EXPECT_EQ(other, win::WAIT_TIMEOUT);
    // Takes the depth from 2 to 1, so the next thread still times out; the second release sets the
    // mutex free.
    EXPECT_TRUE(win::ReleaseMutex(m));
    std::thread([&] { other = win::WaitForSingleObject(m, 0); }).join();
    EXPECT_EQ(other, win::WAIT_TIMEOUT);
    EXPECT_TRUE(win::ReleaseMutex(m));
    std::thread([&] {
        other = win::WaitForSingleObject(m, win::INFINITE);
        // The thread must give the mutex back before it ends, or it would end as its owner.
        win::ReleaseMutex(m);
    }).join();
    EXPECT_EQ(other, win::WAIT_OBJECT_0);
    EXPECT_FALSE(win::ReleaseMutex(m));
    win::CloseHandle(m);
}

// Moves the virtual clock on until done() holds; the waiter may start its wait late.
template <class Done> void AdvanceUntil(Done done)
{
    // Needs the virtual clock switched on, and a done() that reads something atomic, as another
    // thread changes it. The real sleep gives that thread time to run between steps.
    while (!done()) {
        win::clock::Advance(1000);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

struct ThreadArgs {
    std::atomic<win::DWORD> seenId{0};
};

win::DWORD ThreadMain(win::LPVOID p)
{
    static_cast<ThreadArgs*>(p)->seenId = win::GetCurrentThreadId();
    return 1234;
}

TEST_F(SyncTest, ThreadsEndWithTheirResult)
{
    // The thread writes into this object, so the test must wait for the thread's end before it
    // returns.
    ThreadArgs args;
    win::DWORD id = 0;
    // Suspended, so ThreadMain cannot finish before the checks for STILL_ACTIVE and the time-out.
    win::HANDLE t = win::CreateThread(nullptr, 0, ThreadMain, &args, win::CREATE_SUSPENDED, &id);
    ASSERT_NE(t, nullptr);
    win::DWORD code = 0;
    EXPECT_TRUE(win::GetExitCodeThread(t, &code));
    EXPECT_EQ(code, win::STILL_ACTIVE);
    win::clock::SetVirtual(true);
    std::atomic<win::DWORD> timedOut{0xdead};
    std::thread waiter([&] { timedOut = win::WaitForSingleObject(t, 3000); });
    AdvanceUntil([&] { return timedOut != 0xdead; });
    waiter.join();
    EXPECT_EQ(timedOut, win::WAIT_TIMEOUT); // still held by CREATE_SUSPENDED
    // Returns the suspend count from before the call; 1 means that this call lets the thread run.
    EXPECT_EQ(win::ResumeThread(t), 1u);
    EXPECT_EQ(win::WaitForSingleObject(t, win::INFINITE), win::WAIT_OBJECT_0);
    EXPECT_TRUE(win::GetExitCodeThread(t, &code));
    EXPECT_EQ(code, 1234u);
    EXPECT_EQ(args.seenId, id);
    EXPECT_NE(id, win::GetCurrentThreadId());
    EXPECT_TRUE(win::CloseHandle(t));
    // The closed handle must be refused, not waited on.
    EXPECT_EQ(win::WaitForSingleObject(t, 0), win::WAIT_FAILED);
}

} // namespace
