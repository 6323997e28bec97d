#include "teacher/lms_record.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <string_view>

namespace {

// A count as text, up to six digits; nothing else is one.
std::optional<int> count_of(std::string_view text) {
    int n = 0;
    if (text.empty() || text.size() > 6) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return n;
}

// A field `name=N` of the kept `suspend_data`, fields joined by ";".
std::optional<int> kept_field(std::string_view data, std::string_view name) {
    for (std::size_t start = 0; start <= data.size();) {
        std::size_t end = data.find(';', start);
        if (end == std::string_view::npos) end = data.size();
        const std::string_view field = data.substr(start, end - start);
        if (field.size() > name.size() && field.substr(0, name.size()) == name &&
            field[name.size()] == '=')
            return count_of(field.substr(name.size() + 1));
        start = end + 1;
    }
    return std::nullopt;
}

bool one_of(const std::string& value, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return value == w; });
}

} // namespace

lms_record::lms_record(lms_runtime& r, const lms_start& start) : runtime(r) {
    start_status = start.status;
    status.held = start.status;
    suspend.held = start.suspend_data;
    for_credit = (start.mode == "normal" || start.mode.empty()) &&
                 (start.credit == "credit" || start.credit.empty());
    passed = start.status == "passed";
    const auto variant_kept = kept_field(start.suspend_data, "variant");
    if (variant_kept && *variant_kept >= 1 && *variant_kept <= 99) kept_variant = *variant_kept;
    // The lesson's own count of the indexes it used comes before the platform's, either way:
    // ILIAS's basisAPI.js counts a stored interaction's index as text ("1" + 1 is "11"), so with
    // two shots stored it answers "11", and the shots 2-10 would never exist; Moodle counts the
    // indexes it holds, so a shot sent again under a new index after a refused commit leaves it
    // a count below the highest index, and a shot numbered from it would overwrite a stored one.
    const auto kept_count = kept_field(start.suspend_data, "interactions");
    next_index = kept_count ? *kept_count : count_of(start.count).value_or(0);
    shots = kept_field(start.suspend_data, "shots").value_or(next_index);
}

int lms_record::stored_variant() const {
    return kept_variant;
}

void lms_record::begin(int chosen, const std::string& right_answer) {
    if (began || ended) return;
    began = true;
    variant = chosen;
    answer = right_answer;
    // A session that counts begins the attempt; any other one (a preview, a review, no credit)
    // says the lesson was looked at, before a platform's end of session calls it "completed".
    if (start_status == "not attempted" || start_status.empty())
        status.wanted = for_credit ? "incomplete" : "browsed";
    exit.wanted = passed ? "" : "suspend";
    keep_counts();
}

void lms_record::shot(const std::string& speed, bool hit, const std::string& time_of_day) {
    if (!began || ended) return;
    ++shots;
    trials.push_back({"variant-" + std::to_string(variant) + "-shot-" + std::to_string(shots),
                      speed, answer, hit ? "correct" : "wrong", time_of_day});
    if (hit && !passed && for_credit) {
        passed = true;
        score.wanted = "100";
        status.wanted = "passed";
        exit.wanted = "";
    }
}

// The variant and the counts go with the shots, so that the next visit numbers on from what the
// platform was last told.
void lms_record::keep_counts() {
    std::string kept;
    const auto add = [&kept](const std::string& field) {
        kept += (kept.empty() ? "" : ";") + field;
    };
    if (variant) add("variant=" + std::to_string(variant));
    if (shots) add("shots=" + std::to_string(shots));
    if (next_index) add("interactions=" + std::to_string(next_index));
    if (!kept.empty() || suspend.held != "") suspend.wanted = kept;
}

bool lms_record::unsaved() const {
    return needs(suspend) || needs(status) || needs(score) || needs(exit) ||
           std::any_of(trials.begin(), trials.end(),
                       [](const trial& t) { return t.state != trial::confirmed; });
}

bool lms_record::save_due(double now) {
    if (ended || !(unsaved() || passed_and_held())) return false;
    if (refused_with && *refused_with == trials.size() && now - tried_at < retry_pause)
        return false;
    tried_at = now;
    return true;
}

void lms_record::save() {
    if (!began || ended || !unsaved()) return;
    slot* const slots[] = {&suspend, &status, &score, &exit};
    // A value a refused commit carried counts as sent to a player that sends only changes: it
    // goes back first, in a commit of its own, so that setting it again is a change.
    bool back = false;
    for (slot* s : slots) {
        if (!needs(*s) || !s->doubt || s->set != s->wanted) continue;
        if (const auto v = way_back(*s)) back = set_slot(*s, *v) || back;
    }
    if (back && !commit_all()) return;
    bool any = false;
    for (trial& t : trials) {
        if (t.state == trial::unsent || t.state == trial::doubtful) set_trial(t);
        any = any || t.state == trial::sent;
    }
    keep_counts();
    for (slot* s : slots)
        if (needs(*s)) any = set_slot(*s, *s->wanted) || any;
    // A value the platform will not take costs no request at every wait for a key.
    if (any) commit_all();
}

bool lms_record::finish(const std::string& session_time) {
    if (ended) return false;
    save();
    // Moodle's player leaves the session's time out of every commit and sends it only here.
    if (const int code = runtime.set("cmi.core.session_time", session_time))
        runtime.tell("не приняла время урока", code);
    const int code = runtime.finish();
    ended = true;
    if (code) {
        runtime.tell("не приняла завершение урока", code);
        return false;
    }
    // The end took what was set after the last commit; nothing a refused commit carried.
    for (slot* s : {&suspend, &status, &score, &exit}) {
        if (s->set && !s->doubt) s->held = s->set;
    }
    for (trial& t : trials)
        if (t.state == trial::sent) t.state = trial::confirmed;
    return !unsaved();
}

bool lms_record::set_slot(slot& s, const std::string& value) {
    if (const int code = runtime.set(s.element, value)) {
        const char* what = &s == &suspend  ? "вариант ученика"
                           : &s == &score  ? "оценку"
                           : &s == &status ? "состояние урока"
                                           : "выход из урока";
        runtime.tell(std::string("не приняла ") + what, code);
        return false;
    }
    s.set = value;
    s.doubt = false;
    return true;
}

void lms_record::set_trial(trial& t) {
    int index = next_index;
    const auto field = [&index](const char* name) {
        return "cmi.interactions." + std::to_string(index) + "." + name;
    };
    step_count_to(index);
    int code = runtime.set(field("id"), t.id);
    // ILIAS compares a new index with its count as text ("2" > "11") and refuses it with 201,
    // out of order: the shot goes where the platform wants it, so that none is lost.
    if (code == 201) {
        const auto wanted = count_of(runtime.get("cmi.interactions._count"));
        if (wanted && *wanted != index) {
            index = *wanted;
            code = runtime.set(field("id"), t.id);
        }
    }
    if (code) {
        runtime.tell("не приняла выстрел", code);
        return;
    }
    for (const auto& [name, value] : {std::pair<const char*, std::string>{"type", "numeric"},
                                      {"student_response", t.speed},
                                      {"correct_responses.0.pattern", t.pattern},
                                      {"result", t.result},
                                      {"time", t.time}}) {
        if ((code = runtime.set(field(name), value))) runtime.tell("не приняла выстрел", code);
    }
    next_index = index + 1;
    t.state = trial::sent;
}

// Moodle's player refuses an index above its count with 201 and counts one more only for a value
// set at the index it names; after a gap its count, read from what it holds, is below the
// lesson's. Each index from its count up to the lesson's is set the type every shot has, which a
// shot stored there holds already: its count reaches the lesson's and no stored shot changes.
// A gap passed over holds that type alone. A platform whose count is no lower steps nothing.
void lms_record::step_count_to(int index) {
    const auto count = count_of(runtime.get("cmi.interactions._count"));
    if (!count || *count >= index || index - *count > most_gaps) return;
    for (int i = *count; i < index; ++i)
        if (runtime.set("cmi.interactions." + std::to_string(i) + ".type", "numeric")) return;
}

bool lms_record::commit_all() {
    const int code = runtime.commit();
    for (slot* s : {&suspend, &status, &score, &exit}) {
        if (!s->set) continue;
        if (code) {
            s->doubt = true;
        } else {
            s->held = s->set;
            s->set.reset();
        }
    }
    for (trial& t : trials)
        if (t.state == trial::sent) t.state = code ? trial::doubtful : trial::confirmed;
    if (code) {
        refused_with = trials.size();
        runtime.tell("не сохранила урок", code);
    } else {
        refused_with.reset();
    }
    return code == 0;
}

// What a value in doubt goes back to before it is set again: what the platform holds, where
// the element takes it, else a value that the element takes, that differs from the wanted one
// and that misleads nobody should it stay: the attempt begun, no score, a place to resume.
std::optional<std::string> lms_record::way_back(const slot& s) const {
    const std::string& wanted = *s.wanted;
    const auto takes = [&s, this](const std::string& v) {
        if (&s == &status)
            return one_of(v, {"passed", "completed", "failed", "incomplete", "browsed"});
        if (&s == &exit) return one_of(v, {"", "suspend", "logout", "time-out"});
        if (&s == &score) return count_of(v).has_value();
        return true;
    };
    if (s.held && *s.held != wanted && takes(*s.held)) return s.held;
    if (&s == &status) return std::string(wanted == "incomplete" ? "browsed" : "incomplete");
    if (&s == &exit) return std::string(wanted == "suspend" ? "" : "suspend");
    if (&s == &score && wanted != "0") return std::string("0");
    return std::nullopt;
}

std::string lms_timespan(long seconds) {
    seconds = std::clamp(seconds, 0L, 9999L * 3600 + 3599);
    // Room for any long, which the compiler cannot tell the clamp has ruled out.
    char text[64];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}
