// Callbacks come from update() on a later frame, never from inside the call that caused
// them, in due order, and a throwing callback does not stop the others.
#include "services_fixture.hpp"

using namespace platform;

namespace {

// Makes a call during its frame, before the pump runs in the same frame.
class Caller : public eng::ComponentBase<Caller> {
  public:
    std::function<void()> call;
    void onFrame() override {
        if (call) std::exchange(call, nullptr)();
    }
};

}  // namespace

TEST_F(ServicesTest, AnswersNeverArriveInsideTheCallNorInItsFrame) {
    Names journal;
    Caller& caller = world.createNode("caller").add<Caller>();
    caller.call = [&] {
        services.publisher().levelFailed(4, [&] { journal.push_back("answered"); });
        journal.push_back("call returned");
    };
    frame();  // the pump runs after the caller in this frame: still nothing
    EXPECT_EQ(journal, Names{"call returned"});
    frame();
    EXPECT_EQ(journal, (Names{"call returned", "answered"}));
    EXPECT_EQ(events("publisher"), (Names{"levelFailed", "levelFailedAnswer"}));
}

TEST_F(ServicesTest, DueActionsRunInDueOrderAndWhatTheyScheduleWaitsAFrame) {
    Deliveries& d = services.deliveries();
    Names journal;
    d.schedule(0.5, [&] { journal.push_back("late"); });
    d.schedule(0.1, [&] {
        journal.push_back("early");
        d.schedule(0, [&] { journal.push_back("follow-up"); });
    });
    d.schedule(0.1, [&] { journal.push_back("early, second"); });
    d.schedule(std::numeric_limits<double>::infinity(), [&] { journal.push_back("never"); });
    engine.frame(1.0);  // one long frame: everything is due at once
    services.update(realTime());
    EXPECT_EQ(journal, (Names{"early", "early, second", "late"}));
    frame();
    EXPECT_EQ(journal, (Names{"early", "early, second", "late", "follow-up"}));
    EXPECT_EQ(d.pending(), 0u);
}

TEST_F(ServicesTest, AThrowingCallbackIsReportedAndTheRestStillArrive) {
    std::vector<std::string> logged;
    eng::setLogSink([&](eng::LogLevel, std::string_view m) { logged.emplace_back(m); });
    int answers = 0;
    services.publisher().levelCompleted(1, [] { throw std::runtime_error("boom"); });
    services.publisher().levelCompleted(2, [&] { ++answers; });
    frame();
    eng::setLogSink({});
    EXPECT_EQ(answers, 1);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("boom"), std::string::npos);
}

TEST_F(ServicesTest, ServicesAreFoundThroughTheWorldUntilTheyGo) {
    EXPECT_EQ(servicesOf(world), &services);
    {
        eng::KeyValueStore otherStore;
        eng::Engine other(otherStore, {});
        {
            LocalServices local(other);
            EXPECT_EQ(servicesOf(other.world()), &local);
        }
        EXPECT_EQ(servicesOf(other.world()), nullptr);
    }
    EXPECT_EQ(servicesOf(world), &services);
}
