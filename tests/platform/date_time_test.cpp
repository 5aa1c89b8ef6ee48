/*
 * Checks that civil fields and ticks convert both ways, that a fake clock holds local time at a
 * set offset from UTC, and that a seeded generator repeats itself within bounds, with fixed inputs
 * throughout so that no result depends on when the tests run.
 */
#include "platform/date_time.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/random.h"

namespace platform {
namespace {

TEST(DateTime, CivilFieldsRoundTripAgainstKnownTicks) {
    struct Case {
        int y, mo, d, h, mi, s;
        std::int64_t ticks;
        // Counted from Sunday as 0: 1 January 1970 was a Thursday, hence 4.
        int dayOfWeek;
    };
    // Ticks as .NET's DateTime prints them.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 1},
        {1970, 1, 1, 0, 0, 0, 621355968000000000, 4},
        {2000, 2, 29, 12, 30, 15, 630874242150000000, 2},
        {2026, 12, 23, 1, 27, 58, 639335860780000000, 3},
        {9999, 12, 31, 23, 59, 59, 3155378975990000000, 5},
    };
    for (const auto& c : cases) {
        const DateTime t = DateTime::FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.ticks, c.ticks) << c.y;
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.mo);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.mi);
        EXPECT_EQ(t.Second(), c.s);
        EXPECT_EQ(t.DayOfWeek(), c.dayOfWeek) << c.y;
    }
}

TEST(DateTime, DayArithmetic) {
    const DateTime t = DateTime::FromCivil(2024, 2, 28, 18, 0, 0);
    EXPECT_EQ(t.AddDays(1).Day(), 29);
    EXPECT_EQ(t.AddDays(2).Month(), 3);
    EXPECT_EQ(t.Date().Hour(), 0);
    EXPECT_EQ(t.Date().AddDays(-1).Day(), 27);
    EXPECT_DOUBLE_EQ(t.AddDays(1.5).TotalDaysSince(t), 1.5);
    // From 18:00 on the 28th to 17:00 on the 29th is 23 hours, so the result must keep the
    // fraction; 23/24 has no exact binary form, hence the tolerance.
    EXPECT_NEAR(DateTime::FromCivil(2024, 2, 29, 17, 0, 0).TotalDaysSince(t), 23.0 / 24, 1e-12);
}

TEST(Clock, FakeClockLocalTimeFollowsItsOffset) {
    FakeClock clock(0, 120);  // 1970-01-01 00:00 UTC, two hours ahead locally
    EXPECT_EQ(clock.LocalNow().Hour(), 2);
    EXPECT_EQ(clock.LocalNow().kind, DateTimeKind::Local);
    EXPECT_EQ(clock.UtcNow().Hour(), 0);
    // Nine o'clock local less the 120 minutes is 07:00 UTC: setting local time moves the instant
    // and keeps the offset.
    clock.SetLocal(DateTime::FromCivil(2026, 3, 1, 9, 0, 0));
    EXPECT_EQ(clock.UtcMilliseconds(), DateTime::FromCivil(2026, 3, 1, 7, 0, 0).ToUnixMilliseconds());
    clock.Advance(3'600'000);
    EXPECT_EQ(clock.LocalNow().Hour(), 10);
}

TEST(Random, RangesStayInBoundsAndSeedsRepeat) {
    SeededRandom a(42), b(42), c(43);
    bool differs = false;
    int seen[7] = {};
    for (int i = 0; i < 10000; ++i) {
        const int x = a.Range(3, 10);
        ASSERT_GE(x, 3);
        ASSERT_LT(x, 10);
        ++seen[x - 3];
        EXPECT_EQ(x, b.Range(3, 10));
        differs |= x != c.Range(3, 10);
        const float f = a.Range(-1.0f, 1.0f);
        // The results are dropped, but the draws keep b and c in step with a; without them the
        // integer comparisons would pair different points of the sequences.
        b.Range(-1.0f, 1.0f);
        c.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(differs);
    for (int count : seen) EXPECT_GT(count, 1200);  // about 1429 each
    // An empty or reversed range yields its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 2), 5);
}

}  // namespace
}  // namespace platform
