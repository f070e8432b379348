// The passes on random networks with every relation type and negative lags,
// checked against the bounds each relation sets and against a longest-path
// calculation of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "model/BaseProject.h"
#include "tests/model/SchedulingFixture.h"
#include "tests/support/Printers.h"

using namespace scheduling_test;

namespace {

// Draws twelve random networks of 300 works from one seeded generator, builds each in a
// ScheduledProject, recalculates it and checks the resulting dates in two ways. The first check
// holds every pair of works against the limit its relation sets and notes which works sit exactly
// on a limit. The second compares the dates with those LongestPath works out from the same Network
// without the project. A work is known by its index throughout: the same number finds its
// duration, its CWork and its entries in LongestPath.
struct Relation {
    int predecessor;
    int successor;
    int type;
    int lag; // days, may be negative
};

struct Network {
    std::vector<int> durations;
    std::vector<Relation> relations;
};

Network RandomNetwork(std::mt19937& random, int works)
{
    Network network;
    for (int i = 0; i < works; ++i)
        network.durations.push_back(static_cast<int>(random() % 11));
    // Relations follow a random ranking of the works, so there is no loop.
    std::vector<int> rank(works);
    std::iota(rank.begin(), rank.end(), 0);
    std::shuffle(rank.begin(), rank.end(), random);
    for (int k = 1; k < works; ++k) {
        const int count = static_cast<int>(random() % 4); // 0 to 3, about two relations per work
        std::vector<int> used;
        // A repeated predecessor is skipped and not drawn again, so a work may end up with fewer
        // relations than count. At k = 1 there is a single candidate, and a count of 3 still gives
        // one relation.
        for (int r = 0; r < count; ++r) {
            const int predecessor = rank[random() % k];
            if (std::find(used.begin(), used.end(), predecessor) != used.end())
                continue;
            used.push_back(predecessor);
            // The lag runs from -3 to 5. Braces evaluate left to right, so the type is drawn
            // before the lag; a plain function call would leave that order open.
            network.relations.push_back(
                {predecessor, rank[k], static_cast<int>(random() % 4), static_cast<int>(random() % 9) - 3});
        }
    }
    return network;
}

// Early and late dates as day offsets from the plan start, by the longest
// path through the relations in an order found here (Kahn's algorithm).
struct LongestPath {
    std::vector<double> earlyStart, earlyFinish, lateStart, lateFinish;
    double end = 0;

    // The lists in and out point into network.relations, which must stay unchanged while the
    // constructor runs. Predecessors must be final before the early pass reaches a work, and
    // successors before the late pass does, so one order serves both, the second time reversed.
    explicit LongestPath(const Network& network)
    {
        const int n = static_cast<int>(network.durations.size());
        std::vector<std::vector<const Relation*>> in(n), out(n);
        std::vector<int> waiting(n, 0);
        for (const Relation& r : network.relations) {
            in[r.successor].push_back(&r);
            out[r.predecessor].push_back(&r);
            // Counts relations, not works, to match the loop below, which takes one off for each
            // outgoing relation.
            ++waiting[r.successor];
        }
        std::vector<int> order;
        std::queue<int> ready;
        for (int i = 0; i < n; ++i)
            if (waiting[i] == 0)
                ready.push(i);
        while (!ready.empty()) {
            const int i = ready.front();
            ready.pop();
            order.push_back(i);
            for (const Relation* r : out[i])
                if (--waiting[r->successor] == 0)
                    ready.push(r->successor);
        }

        earlyStart.assign(n, 0);
        earlyFinish.assign(n, 0);
        for (int j : order) {
            const double d = network.durations[j];
            // Starting at 0 keeps a work from beginning before the plan start when a negative lag
            // or a long duration gives a negative bound.
            double es = 0;
            for (const Relation* r : in[j]) {
                const int i = r->predecessor;
                switch (r->type) {
                case relationFS: es = std::max(es, earlyFinish[i] + r->lag); break;
                case relationSS: es = std::max(es, earlyStart[i] + r->lag); break;
                // A bound on the finish becomes one on the start by taking off the duration:
                // predecessor finish 6, lag 2 and d = 3 give start 5, hence finish 8.
                case relationFF: es = std::max(es, earlyFinish[i] + r->lag - d); break;
                default: es = std::max(es, earlyStart[i] + r->lag - d); break;
                }
            }
            earlyStart[j] = es;
            earlyFinish[j] = es + d;
            end = std::max(end, earlyFinish[j]);
        }

        lateStart.assign(n, 0);
        lateFinish.assign(n, 0);
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            const int i = *it;
            const double d = network.durations[i];
            // A work without successors may finish as late as the whole plan does.
            double lf = end;
            for (const Relation* r : out[i]) {
                const int j = r->successor;
                switch (r->type) {
                case relationFS: lf = std::min(lf, lateStart[j] - r->lag); break;
                case relationFF: lf = std::min(lf, lateFinish[j] - r->lag); break;
                // The relation limits this work's start, so d is added to get a finish: successor
                // late start 4, lag 1 and d = 5 allow start 3, finish 8.
                case relationSS: lf = std::min(lf, lateStart[j] - r->lag + d); break;
                default: lf = std::min(lf, lateFinish[j] - r->lag + d); break;
                }
            }
            lateFinish[i] = lf;
            lateStart[i] = std::max(lf - d, earlyStart[i]);
        }
    }
};

} // namespace

TEST(SchedulingProperties, RandomNetworksMeetEveryRelationAndTheLongestPath)
{
    std::mt19937 random(7351);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const Network network = RandomNetwork(random, 300);
        ScheduledProject plan("2024-01-01");
        const double start = plan.project.m_planInfo.GetPlanStart().m_dt;
        std::vector<CWork*> works;
        for (size_t i = 0; i < network.durations.size(); ++i)
            works.push_back(&plan.build.AddWork(("W" + std::to_string(i)).c_str(), network.durations[i]));
        for (const Relation& r : network.relations)
            plan.build.Relate(works[r.predecessor]->m_strCode.GetString(), works[r.successor]->m_strCode.GetString(),
                              r.type, r.lag);
        ASSERT_TRUE(plan.Recalculate());

        const auto day = [start](const COleDateTime& date) { return date.m_dt - start; };
        std::vector<bool> bound(works.size(), false);
        for (const Relation& r : network.relations) {
            const CTimeInfo& p = works[r.predecessor]->m_time;
            const CTimeInfo& s = works[r.successor]->m_time;
            double limit = 0, value = 0;
            switch (r.type) {
            case relationFS: limit = day(p.m_dtEarlyFinish) + r.lag; value = day(s.m_dtEarlyStart); break;
            case relationSS: limit = day(p.m_dtEarlyStart) + r.lag; value = day(s.m_dtEarlyStart); break;
            case relationFF: limit = day(p.m_dtEarlyFinish) + r.lag; value = day(s.m_dtEarlyFinish); break;
            default: limit = day(p.m_dtEarlyStart) + r.lag; value = day(s.m_dtEarlyFinish); break;
            }
            ASSERT_GE(value, limit) << works[r.predecessor]->m_strCode.GetString() << " type " << r.type << " "
                                    << works[r.successor]->m_strCode.GetString();
            // Exact comparison works because whole days are held exactly in a double. With a limit
            // of 8, a start on day 8 marks the work and one on day 9 does not.
            if (value == limit)
                bound[r.successor] = true;
        }

        const LongestPath reference(network);
        for (size_t i = 0; i < works.size(); ++i) {
            SCOPED_TRACE(works[i]->m_strCode.GetString());
            const CTimeInfo& t = works[i]->m_time;
            // A work that touches no limit and does not start on day 0 could have begun earlier,
            // which the lower bounds alone would not reveal.
            EXPECT_TRUE(bound[i] || day(t.m_dtEarlyStart) == 0) << "held by a relation or the plan start";
            EXPECT_EQ(day(t.m_dtEarlyStart) + network.durations[i], day(t.m_dtEarlyFinish));
            EXPECT_GE(t.m_spanTotalFloat.m_span, 0.0);
            EXPECT_EQ(reference.earlyStart[i], day(t.m_dtEarlyStart));
            EXPECT_EQ(reference.lateFinish[i], day(t.m_dtLateFinish));
            EXPECT_EQ(reference.lateStart[i], day(t.m_dtLateStart));
        }
        EXPECT_EQ(reference.end, day(plan.PlanEnd()));
    }
}
