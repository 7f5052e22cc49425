// The three-way line merge of two 8 MB texts, in process: what a save of an
// 8 MB page costs more when its file changed elsewhere meanwhile, with
// changes apart, changes in the same lines, a text replaced whole and lines
// that all repeat. Prints a table (scripts/bench.sh --only merge).
#include "Subject.h"
#include "Table.h"
#include "Texts.h"
#include "notebook/LineMerge.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {
namespace {
// The text with a word put into every step-th line from first on.
std::string Edited(const std::string& text, const char* word, size_t first, size_t step)
{
    std::string edited;
    edited.reserve(text.size() + text.size() / 40);
    size_t line = 0, start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        if (line >= first && (line - first) % step == 0)
            edited += word;
        edited.append(text, start, end - start);
        start = end;
        ++line;
    }
    return edited;
}

struct Case {
    const char* figure;
    std::string base, ours, theirs;
    Series times;
    int conflicts = 0;
};

void Measure(Case& c, int runs)
{
    fprintf(stderr, "%s\n", c.figure);
    for (int run = 0; run <= runs; ++run) {
        double start = Now();
        MergeResult result = MergeLines(c.base, c.ours, c.theirs, "HERE", "Main.txt");
        Report(c.times, Now() - start, c.figure, run == 0);
        c.conflicts = result.conflicts;
    }
}
}
}

int main(int argc, char** argv)
{
    using namespace bench;
    int runs = 5;
    for (int i = 1; i + 1 < argc; i += 2)
        if (strcmp(argv[i], "--runs") == 0)
            runs = atoi(argv[i + 1]);
    const std::string base = MakeText("merge", 8 * MB);
    std::string repeated;
    while (repeated.size() < 8 * MB)
        repeated += "- - - - - - - - - - - - - - - - - - - -\r\n";
    Case cases[] = {
        {"8 MB: 1 line in 500 changed here, others there", base, Edited(base, "here ", 0, 500),
         Edited(base, "there ", 250, 500)},
        {"8 MB: the same 1 line in 500 changed on both", base, Edited(base, "here ", 0, 500),
         Edited(base, "there ", 0, 500)},
        {"8 MB: changed here, replaced whole there", base, Edited(base, "here ", 0, 500), MakeText("other", 8 * MB)},
        {"8 MB of one repeated line: 1 in 500 changed on each side", repeated, Edited(repeated, "here ", 0, 500),
         Edited(repeated, "there ", 250, 500)},
    };
    for (Case& c : cases)
        Measure(c, runs);
    Table table;
    for (Case& c : cases)
        table.Add(Row(std::string("Three-way line merge, ") + c.figure, c.times)
                      .MedianAtMost(1000)
                      .Note(std::to_string(c.conflicts) + " places kept between marks"));
    table.Print(stdout);
    return 0;
}
