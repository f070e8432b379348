/*
 * Reads the description text line by line into plain records. Tokenize splits a line, LineParser
 * gives access to its words and keys, and the branch for the keyword checks them, converts the
 * texts to GBK and appends a record with its line number. The first problem ends the reading.
 * Items may come in any order, since codes are not matched against each other here; BuildProject
 * does that later and uses the stored line numbers for its own messages.
 */
#include "tools/prjtool/ProjectDescription.h"

#include <cctype>
#include <cstdio>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

#include "platform/core/TextCodec.h"

namespace {

// One word of a line with its quotes already taken off.
struct Token {
    std::string key;   // empty for a positional word
    std::string value;
};

// Splits a line into words and key=value pairs; a double-quoted part keeps
// its spaces.
bool Tokenize(const std::string& line, std::vector<Token>& tokens, std::string& error)
{
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        // '#' starts a comment only where a word would start; inside a word, as in A#1, it is an
        // ordinary character.
        if (i >= line.size() || line[i] == '#')
            break;
        std::string word;
        bool quoted = false;
        // Quotes may open and close anywhere in a word and are dropped: name="Main hall" becomes
        // the single word name=Main hall. An empty pair "" still yields a token, with an empty
        // value.
        while (i < line.size() && (quoted || !std::isspace(static_cast<unsigned char>(line[i])))) {
            if (line[i] == '"') {
                quoted = !quoted;
            } else {
                word += line[i];
            }
            ++i;
        }
        if (quoted) {
            error = "unterminated quote";
            return false;
        }
        Token token;
        // Only the first '=' splits, so name=a=b has the value a=b. A word that begins with '='
        // has no key and stays positional.
        const std::size_t eq = word.find('=');
        if (eq != std::string::npos && eq > 0) {
            token.key = word.substr(0, eq);
            token.value = word.substr(eq + 1);
        } else {
            token.value = word;
        }
        tokens.push_back(token);
    }
    return true;
}

// Takes the whole text or nothing: 1.5 passes, while 1.5d fails because reading stops before the
// end. from_chars ignores the locale, and the last test keeps out infinity and NaN, which it would
// accept.
bool ParseNumber(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

// Here too trailing characters are refused, and a number too large for int fails through
// result.ec.
bool ParseInt(const std::string& text, int& value)
{
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// Accepts a day, 2024-03-04, or a day with an hour, 2024-03-04-08 for 8 o'clock.
bool ParseDate(const std::string& text, COleDateTime& date)
{
    int y = 0, m = 0, d = 0, h = 0, used = 0;
    const int size = static_cast<int>(text.size());
    // %n stores how many characters were read, and comparing it with the size refuses trailing
    // text. For 2024-03-04-08 this pattern stops at 10 of 13 characters, so the next one gets its
    // turn.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &y, &m, &d, &used) == 3 && used == size) {
        date.SetDateTime(y, m, d, 0, 0, 0);
    } else if (std::sscanf(text.c_str(), "%4d-%2d-%2d-%2d%n", &y, &m, &d, &h, &used) == 4 && used == size) {
        date.SetDateTime(y, m, d, h, 0, 0);
    } else {
        return false;
    }
    // The patterns check digits, not the calendar, so a month 13 gets as far as SetDateTime and it
    // is the status that turns it down.
    return date.GetStatus() == COleDateTime::valid;
}

// Names match exactly, in lower case. Sunday is 0, the order of restDays and of the week patterns
// BuildProject fills; -1 means no such day.
int WeekdayIndex(const std::string& name)
{
    static const char* const names[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
    for (int i = 0; i < 7; ++i) {
        if (name == names[i])
            return i;
    }
    return -1;
}

// A code must be a non-empty text without spaces.
bool ValidCode(const std::string& code) { return !code.empty(); }

// A view of one line whose token 0 is the keyword. The caller has made sure that this token has no
// key, so Has and Get may search from the start without hitting it. CheckKeys comes before the
// lookups, because Get returns the first match and would hide a repeated key.
class LineParser {
public:
    explicit LineParser(std::vector<Token> tokens) : m_tokens(std::move(tokens)) {}

    // The positional words after the keyword.
    std::vector<std::string> Words() const
    {
        std::vector<std::string> words;
        for (std::size_t i = 1; i < m_tokens.size(); ++i) {
            if (m_tokens[i].key.empty())
                words.push_back(m_tokens[i].value);
        }
        return words;
    }

    // Every key must be one of the allowed ones, each at most once.
    bool CheckKeys(std::initializer_list<const char*> allowed, std::string& error) const
    {
        std::map<std::string, int> seen;
        for (std::size_t i = 1; i < m_tokens.size(); ++i) {
            const std::string& key = m_tokens[i].key;
            if (key.empty())
                continue;
            bool known = false;
            // The comparison is by content, as key is a std::string.
            for (const char* a : allowed)
                known = known || key == a;
            if (!known) {
                error = "unknown key '" + key + "'";
                return false;
            }
            if (++seen[key] > 1) {
                error = "key '" + key + "' given twice";
                return false;
            }
        }
        return true;
    }

    bool Has(const char* key) const
    {
        for (const Token& t : m_tokens) {
            if (t.key == key)
                return true;
        }
        return false;
    }

    // A missing key and an empty value both give an empty string; where the difference matters,
    // callers ask Has as well.
    std::string Get(const char* key) const
    {
        for (const Token& t : m_tokens) {
            if (t.key == key)
                return t.value;
        }
        return {};
    }

private:
    std::vector<Token> m_tokens;
};

std::string LinePrefix(int line) { return "line " + std::to_string(line) + ": "; }

} // namespace

// Starts from an empty description, so nothing of an earlier call stays. On failure it holds the
// items before the bad line and is not meant for building.
bool ParseProjectDescription(const std::string& text, ProjectDescription& description, std::string& error)
{
    description = ProjectDescription();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // getline takes off only the '\n', so a file with CRLF line ends would leave '\r' at the
        // end of its lines.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Tokenize appends, so each line gets a fresh vector.
        std::vector<Token> tokens;
        std::string problem;
        if (!Tokenize(line, tokens, problem)) {
            error = LinePrefix(number) + problem;
            return false;
        }
        if (tokens.empty())
            continue;
        if (!tokens[0].key.empty()) {
            error = LinePrefix(number) + "expected project, calendar, work or rel";
            return false;
        }
        const std::string keyword = tokens[0].value;
        LineParser parser(tokens);
        const std::vector<std::string> words = parser.Words();
        // Returns false so that a branch can set the message and leave in one statement.
        auto fail = [&](const std::string& why) {
            error = LinePrefix(number) + why;
            return false;
        };

        if (keyword == "project") {
            if (description.hasProject)
                return fail("a second project line");
            if (!parser.CheckKeys({"start", "unit", "name"}, problem))
                return fail(problem);
            if (!words.empty())
                return fail("unexpected word '" + words[0] + "'");
            ProjectLine& p = description.project;
            p.line = number;
            // Has is asked first, although an empty text would fail in ParseDate as well.
            if (!parser.Has("start") || !ParseDate(parser.Get("start"), p.start))
                return fail("project needs start=YYYY-MM-DD");
            const std::string unit = parser.Has("unit") ? parser.Get("unit") : "day";
            if (unit == "day")
                p.timeUnit = 1;
            else if (unit == "hour")
                p.timeUnit = 0;
            else
                return fail("unit must be day or hour");
            // A missing name comes through as an empty string, so the one test below covers both
            // name= and no name at all.
            p.name = GbkFromUtf8(parser.Get("name"));
            if (p.name.IsEmpty())
                return fail("project needs a name");
            description.hasProject = true;
        } else if (keyword == "calendar") {
            if (!parser.CheckKeys({"name", "rest"}, problem))
                return fail(problem);
            if (words.size() != 1 || !ValidCode(words[0]))
                return fail("calendar needs one code");
            CalendarLine c;
            c.line = number;
            c.code = GbkFromUtf8(words[0]);
            // Kept apart from the text so that BuildProject can leave the name of an existing
            // calendar alone when the line gives none.
            c.hasName = parser.Has("name");
            c.name = GbkFromUtf8(parser.Get("name"));
            const std::string rest = parser.Get("rest");
            std::size_t start = 0;
            // For sat,sun the first pass reads 0 to 3 and sets day 6; the second starts at 4,
            // takes the end of the text as its comma and sets day 0; start is then 8 and the loop
            // ends. A comma at the end is accepted, but an empty name between two commas is not a
            // weekday.
            while (start < rest.size()) {
                std::size_t comma = rest.find(',', start);
                if (comma == std::string::npos)
                    comma = rest.size();
                const int day = WeekdayIndex(rest.substr(start, comma - start));
                if (day < 0)
                    return fail("unknown weekday '" + rest.substr(start, comma - start) + "'");
                c.restDays[day] = true;
                start = comma + 1;
            }
            description.calendars.push_back(c);
        } else if (keyword == "work") {
            if (!parser.CheckKeys({"dur", "name", "cal", "type"}, problem))
                return fail(problem);
            if (words.size() != 1 || !ValidCode(words[0]))
                return fail("work needs one code");
            WorkLine w;
            w.line = number;
            w.code = GbkFromUtf8(words[0]);
            // Zero is a valid duration. The value is in the project's time unit and is turned into
            // days during the build.
            if (!parser.Has("dur") || !ParseNumber(parser.Get("dur"), w.duration) || w.duration < 0)
                return fail("work needs dur=N (not negative)");
            w.name = GbkFromUtf8(parser.Get("name"));
            // Assigned only when given, since an empty text would replace the default calendar
            // "1".
            if (parser.Has("cal"))
                w.calendar = GbkFromUtf8(parser.Get("cal"));
            if (parser.Has("type") && (!ParseInt(parser.Get("type"), w.type) || w.type < 0 || w.type > 2))
                return fail("type must be 0, 1 or 2");
            description.works.push_back(w);
        } else if (keyword == "rel") {
            if (!parser.CheckKeys({"type", "lag"}, problem))
                return fail(problem);
            if (words.size() != 2)
                return fail("rel needs a predecessor and a successor");
            RelationLine r;
            r.line = number;
            r.predecessor = GbkFromUtf8(words[0]);
            r.successor = GbkFromUtf8(words[1]);
            if (parser.Has("type")) {
                static const char* const types[] = {"FS", "FF", "SF", "SS"};
                // -1 marks a name not found. The position in types is the stored number, so SF
                // gives 2; without the key the default 0, FS, stays.
                r.type = -1;
                for (int t = 0; t < 4; ++t) {
                    if (parser.Get("type") == types[t])
                        r.type = t;
                }
                if (r.type < 0)
                    return fail("type must be FS, FF, SF or SS");
            }
            // A negative lag is accepted, and fractions too.
            if (parser.Has("lag") && !ParseNumber(parser.Get("lag"), r.lag))
                return fail("lag must be a number");
            description.relations.push_back(r);
        } else {
            return fail("unknown item '" + keyword + "'");
        }
    }
    // No single line is at fault here, so the message carries no number. An empty text ends here
    // as well.
    if (!description.hasProject) {
        error = "the description has no project line";
        return false;
    }
    return true;
}
