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

TEST(TerminationSignals, NoSignalEndsTheProcessWhileTheObjectLivesAndIgnoredOnesStayIgnored) {
    std::signal(SIGHUP, SIG_IGN); // as under nohup
    {
        TerminationSignals termination;
        int requests = 0;
        QObject::connect(&termination, &TerminationSignals::requested, [&] { ++requests; });
        ASSERT_EQ(std::raise(SIGHUP), 0);
        // Two in a row, the second while nobody serves the first: both only ask.
        ASSERT_EQ(std::raise(SIGTERM), 0);
        ASSERT_EQ(std::raise(SIGTERM), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return requests >= 1; }, 5000));
        QTest::qWait(50);
        EXPECT_LE(requests, 2);
        struct sigaction hup {};
        sigaction(SIGHUP, nullptr, &hup);
        EXPECT_EQ(hup.sa_handler, SIG_IGN);
    }
    struct sigaction hup {
    }, term{};
    sigaction(SIGHUP, nullptr, &hup);
    sigaction(SIGTERM, nullptr, &term);
    EXPECT_EQ(hup.sa_handler, SIG_IGN); // given back as it was
    EXPECT_EQ(term.sa_handler, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
}
