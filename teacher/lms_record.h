#pragma once

#include <optional>
#include <string>
#include <vector>

// What a learning platform holds of a pupil's session with the lesson played as a SCORM 1.2
// lesson, and what the lesson still has to make it hold. A platform's own player may mark a
// value as sent before its request goes out, keep that mark when the request fails, and later
// send only values that differ from what it believes it sent (Moodle's does all three). So the
// record keeps, for every element, the value last confirmed by a commit that answered "true",
// and after a refused commit makes the player send again what is unconfirmed: a value first
// back to what the platform holds, then to the wanted one, each with its own commit; a shot
// again under a new index, with its own id, exactly as it was.

// The platform's run-time as the record calls it. `set`, `commit` and `finish` answer the
// platform's error code, 0 where it answered "true".
class lms_runtime {
  public:
    virtual ~lms_runtime() = default;
    virtual int set(const std::string& element, const std::string& value) = 0;
    virtual int commit() = 0;
    virtual int finish() = 0;
    // The platform's answer, "" where it gives none that is text.
    virtual std::string get(const std::string& element) = 0;
    // Trouble told to the teacher: what the platform did not do, and its code.
    virtual void tell(const std::string& what, int code) = 0;
};

// What the platform answered at the start of the session ("" where it gave nothing fit).
struct lms_start {
    std::string status;
    std::string mode;
    std::string credit;
    std::string suspend_data;
    std::string count;
};

class lms_record {
  public:
    lms_record(lms_runtime& runtime, const lms_start& start);

    // The variant kept from an earlier visit, or 0.
    int stored_variant() const;
    // The lesson starts with the variant, the answer as the solution shows it.
    void begin(int variant, const std::string& answer);
    // One trial shot at its verdict: the speed as flown, whether it hit, the time of day
    // (HH:MM:SS). Nothing goes to the platform before `save`.
    void shot(const std::string& speed, bool hit, const std::string& time_of_day);
    // Whether `save` has anything to do.
    bool unsaved() const;
    // Whether a wait for a key at `now` (seconds, on any steady clock) is the time to save or to
    // end, and if so counts it as the try. After a refused commit a platform that refuses every
    // request (an expired session, a server down) would get one at every key, two dozen a second
    // with a key held down, each blocking the page for as long as it takes: the next try waits
    // for a new shot or a pause of `retry_pause` seconds.
    bool save_due(double now);
    static constexpr double retry_pause = 5;
    // Called only while nothing moves on the screen: the platform's commit may take seconds.
    void save();
    // Ends the session with its time (HH:MM:SS): whether the platform holds every value and
    // took the end.
    bool finish(const std::string& session_time);

    bool finished() const { return ended; }
    // Passed, and the platform holds all of it: nothing the session adds counts more.
    bool passed_and_held() const { return passed && !unsaved(); }

  private:
    // One element of the data model with one value: what the platform holds as far as the
    // lesson knows (read at the start or confirmed), what the lesson wants it to hold, and the
    // value last set since, which a refused commit leaves in doubt.
    struct slot {
        std::string element;
        std::optional<std::string> held, wanted, set;
        bool doubt = false;
    };
    struct trial {
        std::string id, speed, pattern, result, time;
        enum state { unsent, sent, doubtful, confirmed } state = unsent;
    };

    bool set_slot(slot& s, const std::string& value);
    void set_trial(trial& t);
    void step_count_to(int index);
    bool commit_all();
    std::optional<std::string> way_back(const slot& s) const;
    bool needs(const slot& s) const { return s.wanted && s.wanted != s.held; }
    void keep_counts();

    // A gap is a shot's commit refused; a platform's count further below the lesson's is no gaps'.
    static constexpr int most_gaps = 100;

    lms_runtime& runtime;
    slot suspend{"cmi.suspend_data", {}, {}, {}, false};
    slot status{"cmi.core.lesson_status", {}, {}, {}, false};
    slot score{"cmi.core.score.raw", {}, {}, {}, false};
    slot exit{"cmi.core.exit", {}, {}, {}, false};
    std::vector<trial> trials;
    std::string start_status, answer;
    int variant = 0, kept_variant = 0, shots = 0, next_index = 0;
    bool for_credit = true, passed = false, began = false, ended = false;
    // The last try `save_due` allowed, and the shots there were at the last refused commit.
    double tried_at = 0;
    std::optional<std::size_t> refused_with;
};

// A time span as SCORM 1.2 writes it: HH:MM:SS, hours to 9999.
std::string lms_timespan(long seconds);
