#include "teacher/lms_record.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// A player in the manner of Moodle's: values are held in the window; a commit marks those that
// changed since it last marked them as sent before its request goes out, keeps the marks when
// the request fails, and sends only the marked; the session's time goes only with the end.
// Scores are held as numbers, so "100.0" is no change from "100".
class moodle_like final : public lms_runtime {
  public:
    std::map<std::string, std::string> held, marks, stored;
    std::set<int> refuse; // requests (commits and the end, from 1) the server refuses
    bool refuse_end = false;
    int requests = 0, interactions = 0;
    // ILIAS's count as it answers it after loading stored shots, as text, and compares with.
    std::string text_count;
    std::vector<std::string> told;

    int set(const std::string& e, const std::string& v) override {
        if (e.rfind("cmi.interactions.", 0) == 0) {
            const std::string index = e.substr(17, e.find('.', 17) - 17);
            const int n = std::stoi(index);
            if (!text_count.empty()) {
                if (index > text_count && index != text_count) return 201;
                if (index == text_count) interactions = n + 1, text_count.clear();
            } else {
                if (n > interactions) return 201;
                if (n == interactions) ++interactions;
            }
        }
        held[e] = e.rfind("cmi.core.score.", 0) == 0 ? std::to_string(std::stod(v)) : v;
        return 0;
    }
    int commit() override { return request(false); }
    int finish() override { return request(true); }
    std::string get(const std::string& e) override {
        if (e != "cmi.interactions._count") return "";
        return text_count.empty() ? std::to_string(interactions) : text_count;
    }
    void tell(const std::string& what, int) override { told.push_back(what); }

  private:
    int request(bool end) {
        std::map<std::string, std::string> changed;
        for (const auto& [e, v] : held) {
            if (e == "cmi.core.session_time") continue;
            if (!marks.count(e) || marks[e] != v) changed[e] = marks[e] = v;
        }
        if (end) changed["cmi.core.total_time"] = held["cmi.core.session_time"];
        if (refuse.count(++requests) || (end && refuse_end)) return 101;
        for (const auto& [e, v] : changed) stored[e] = v;
        return 0;
    }
};

const lms_start fresh{"not attempted", "normal", "credit", "", "0"};

struct shot {
    const char* speed;
    bool hit;
};

// A session of shots, each saved when the flight is over, then the end.
bool play(lms_record& record, const std::vector<shot>& shots) {
    record.begin(23, "5.87");
    record.save();
    for (const shot& s : shots) {
        record.shot(s.speed, s.hit, "10:00:00");
        record.save();
    }
    return record.finish("00:05:00");
}

std::vector<std::string> ids(const std::map<std::string, std::string>& stored) {
    std::vector<std::string> found;
    for (const auto& [e, v] : stored)
        if (e.size() > 3 && e.substr(e.size() - 3) == ".id") found.push_back(v);
    return found;
}

} // namespace

// Whichever single request the server refuses, the pupil who hit ends with 100 and passed, every
// shot stored with all its fields, each response as it was flown.
TEST(lms_record, any_single_refused_request_costs_nothing_in_the_end) {
    // The requests: the start's commit, the miss's and the hit's.
    for (int refused = 1; refused <= 3; ++refused) {
        moodle_like moodle;
        moodle.refuse = {refused};
        lms_record record(moodle, fresh);
        const bool told_sent = play(record, {{"40", false}, {"5.87", true}});
        auto s = moodle.stored;
        SCOPED_TRACE(refused);
        EXPECT_EQ(s["cmi.core.score.raw"], std::to_string(100.0));
        EXPECT_EQ(s["cmi.core.lesson_status"], "passed");
        EXPECT_EQ(s["cmi.core.exit"], "");
        EXPECT_EQ(s["cmi.core.total_time"], "00:05:00");
        const auto stored_ids = ids(s);
        const std::set<std::string> shots(stored_ids.begin(), stored_ids.end());
        EXPECT_EQ(shots, (std::set<std::string>{"variant-23-shot-1", "variant-23-shot-2"}));
        for (const auto& [e, v] : s) {
            if (e.find(".student_response") != std::string::npos) {
                EXPECT_TRUE(v == "40" || v == "5.87") << v;
            }
            if (e.find(".time") != std::string::npos) {
                EXPECT_EQ(v, "10:00:00");
            }
        }
        EXPECT_TRUE(told_sent);
    }
}

TEST(lms_record, a_refused_end_is_not_claimed) {
    moodle_like moodle;
    moodle.refuse_end = true;
    lms_record record(moodle, fresh);
    EXPECT_FALSE(play(record, {{"40", false}}));
    EXPECT_EQ(moodle.told.front(), "не приняла завершение урока");
}

// The commit before the end refused, and an end that sends nothing it had counted sent: the
// platform may lack values, and the page says so.
TEST(lms_record, an_end_after_a_refused_commit_is_not_claimed) {
    moodle_like moodle;
    lms_record record(moodle, fresh);
    record.begin(23, "5.87");
    record.save();
    record.shot("40", false, "10:00:00");
    moodle.refuse = {2, 3, 4};
    EXPECT_FALSE(record.finish("00:01:00"));
}

TEST(lms_record, a_session_without_credit_is_browsed_and_unscored) {
    for (const lms_start& start : {lms_start{"not attempted", "browse", "no-credit", "", "0"},
                                   lms_start{"not attempted", "review", "no-credit", "", "0"},
                                   lms_start{"", "normal", "no-credit", "", "0"}}) {
        moodle_like moodle;
        lms_record record(moodle, start);
        play(record, {{"5.87", true}});
        EXPECT_EQ(moodle.stored.at("cmi.core.lesson_status"), "browsed") << start.mode;
        EXPECT_FALSE(moodle.stored.count("cmi.core.score.raw")) << start.mode;
    }
}

// ILIAS answers "11" for two stored shots and refuses index 2 as out of order. Moodle counts the
// indexes it holds: after a refused commit left index 0 empty, it answers 2 for the shots at 1
// and 2, and refuses 3; a shot at 2 would overwrite the earlier visit's.
TEST(lms_record, numbers_shots_from_the_kept_count_and_falls_back_to_the_platforms) {
    struct case_ {
        const char* count;
        int platform_has;
        bool as_text;
        int kept, index;
    };
    for (const case_& c :
         {case_{"2", 2, false, 2, 2}, case_{"11", 2, false, 2, 2}, case_{"11", 11, true, 2, 11},
          case_{"1", 1, false, 2, 2}, case_{"2", 2, false, 3, 3}, case_{"0", 0, false, 2, 2}}) {
        moodle_like platform;
        platform.interactions = c.platform_has;
        if (c.as_text) platform.text_count = c.count;
        // What the earlier visit stored, one shot an index below the platform's count.
        for (int n = 0; n < c.platform_has && !c.as_text; ++n) {
            const std::string at =
                "cmi.interactions." + std::to_string(n + c.kept - c.platform_has);
            platform.stored[at + ".id"] = "earlier";
            platform.stored[at + ".type"] = "numeric";
        }
        const auto earlier = platform.stored;
        lms_record record(platform,
                          {"incomplete", "normal", "credit",
                           "variant=23;shots=2;interactions=" + std::to_string(c.kept), c.count});
        EXPECT_EQ(record.stored_variant(), 23);
        play(record, {{"40", false}});
        const std::string at = "cmi.interactions." + std::to_string(c.index) + ".id";
        ASSERT_TRUE(platform.stored.count(at)) << c.count << " " << c.platform_has;
        EXPECT_EQ(platform.stored.at(at), "variant-23-shot-3");
        EXPECT_EQ(platform.stored.at("cmi.suspend_data"),
                  "variant=23;shots=3;interactions=" + std::to_string(c.index + 1));
        for (const auto& [e, v] : earlier) EXPECT_EQ(platform.stored.at(e), v) << e;
        EXPECT_TRUE(platform.told.empty()) << c.count << " " << c.platform_has;
    }
}

TEST(lms_record, writes_a_timespan_as_scorm_does) {
    EXPECT_EQ(lms_timespan(0), "00:00:00");
    EXPECT_EQ(lms_timespan(3725), "01:02:05");
    EXPECT_EQ(lms_timespan(-5), "00:00:00");
    EXPECT_EQ(lms_timespan(1L << 40), "9999:59:59");
}

// A platform that will not take a value is told of once and asked to commit no more for it.
TEST(lms_record, a_value_refused_outright_costs_no_commits) {
    struct refusing_status final : lms_runtime {
        int commits = 0;
        std::vector<std::string> told;
        int set(const std::string& e, const std::string&) override {
            return e == "cmi.core.lesson_status" ? 405 : 0;
        }
        int commit() override { return ++commits, 0; }
        int finish() override { return 0; }
        std::string get(const std::string&) override { return ""; }
        void tell(const std::string& what, int) override { told.push_back(what); }
    } platform;
    lms_record record(platform, fresh);
    record.begin(23, "5.87");
    for (int wait = 0; wait < 5; ++wait) record.save();
    EXPECT_EQ(platform.commits, 1);
    EXPECT_FALSE(record.finish("00:01:00"));
}

// A refused commit is tried again at a new shot, or at a wait for a key after a pause; never at
// every key in between.
TEST(lms_record, after_a_refused_commit_tries_again_at_a_new_shot_or_after_a_pause) {
    for (const bool new_shot : {false, true}) {
        moodle_like platform;
        platform.refuse = {2};
        lms_record record(platform, fresh);
        record.begin(23, "5.87");
        ASSERT_TRUE(record.save_due(0));
        record.save();
        EXPECT_FALSE(record.save_due(1)) << "nothing to save";
        record.shot("40", false, "10:00:00");
        ASSERT_TRUE(record.save_due(10));
        record.save();
        ASSERT_EQ(platform.requests, 2);
        for (const double now : {10.0, 11.0, 14.9}) EXPECT_FALSE(record.save_due(now)) << now;
        if (new_shot) record.shot("5.87", true, "10:00:20");
        const double now = new_shot ? 11 : 15;
        ASSERT_TRUE(record.save_due(now)) << new_shot;
        record.save();
        EXPECT_FALSE(record.unsaved()) << new_shot;
        EXPECT_EQ(record.passed_and_held(), new_shot);
        EXPECT_EQ(record.save_due(now), new_shot) << "the end is due once passed and held";
    }
}
