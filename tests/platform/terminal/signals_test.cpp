// Signals while the terminal is ours: what each one leaves for the input wait to take.
#include "platform/terminal/signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

namespace velmora {
namespace {

// Raises real signals in the test process while a SignalGuard is in scope, then looks at what
// TakeSignals and TerminationSignal report. Resize, continue and suspend signals each set a flag
// and make the wake descriptor readable, and one TakeSignals clears both. An ending signal can
// still be read from TerminationSignal after it was taken.
bool WakeFdReadable() {
  struct pollfd fd = {SignalWakeFd(), POLLIN, 0};
  return poll(&fd, 1, 0) == 1;
}

TEST(SignalsTest, NotesWakeTheWaitAndAreTakenOnce) {
  SignalGuard guard;
  EXPECT_FALSE(SignalsWaiting());
  struct Case {
    int signo;
    bool SignalNews::*flag;
  };
  const Case cases[] = {{SIGWINCH, &SignalNews::resized},
                        {SIGCONT, &SignalNews::resumed},
                        {SIGTSTP, &SignalNews::suspend}};
  for (const Case& c : cases) {
    // raise returns only after the handler has run, so the checks below need no waiting.
    raise(c.signo);
    EXPECT_TRUE(SignalsWaiting()) << c.signo;
    EXPECT_TRUE(WakeFdReadable()) << c.signo;
    SignalNews news = TakeSignals();
    EXPECT_TRUE(news.*c.flag) << c.signo;
    EXPECT_EQ(news.terminate, 0) << c.signo;
    EXPECT_FALSE(SignalsWaiting()) << c.signo;
    EXPECT_FALSE(WakeFdReadable()) << "the wait would not block again after " << c.signo;
    EXPECT_FALSE(TakeSignals().*c.flag) << c.signo;
  }
}

TEST(SignalsTest, AnEndingSignalStaysUntilTheProgramIsOut) {
  for (int signo : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    // Must exist before raise, since the default action of all four signals ends the process.
    SignalGuard guard;
    raise(signo);
    EXPECT_EQ(TakeSignals().terminate, signo);
    EXPECT_EQ(TerminationSignal(), signo) << "still there after it was taken";
  }
}

void CountingHandler(int) {}

TEST(SignalsTest, IgnoredSignalsStayIgnoredAndOldHandlersComeBack) {
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction counting = {};
  counting.sa_handler = CountingHandler;
  struct sigaction savedHup, savedTerm;
  // Installed before the guard is made, so that it finds them as the dispositions to respect and
  // restore.
  sigaction(SIGHUP, &ignore, &savedHup);
  sigaction(SIGTERM, &counting, &savedTerm);
  {
    SignalGuard guard;
    raise(SIGHUP);
    EXPECT_EQ(TakeSignals().terminate, 0) << "nohup's SIGHUP must not end the program";
  }
  struct sigaction now;
  // A null new action only queries, here after the guard's scope has ended.
  sigaction(SIGHUP, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_IGN);
  sigaction(SIGTERM, nullptr, &now);
  EXPECT_EQ(now.sa_handler, CountingHandler);
  sigaction(SIGHUP, &savedHup, nullptr);
  sigaction(SIGTERM, &savedTerm, nullptr);
}

}  // namespace
}  // namespace velmora
