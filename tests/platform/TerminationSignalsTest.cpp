#include "platform/TerminationSignals.h"

#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

TEST(TerminationSignals, EachSignalBecomesOneRequestOnTheEventLoop) {
    TerminationSignals termination;
    int requests = 0;
    QObject::connect(&termination, &TerminationSignals::requested, [&] { ++requests; });
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        const int before = requests;
        ASSERT_EQ(std::raise(sig), 0);
        EXPECT_EQ(requests, before); // nothing runs inside the signal handler
        EXPECT_TRUE(QTest::qWaitFor([&] { return requests == before + 1; }, 5000)) << sig;
    }
}
