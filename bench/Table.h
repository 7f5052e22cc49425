// The benchmark's table: medians with min and max, and each figure of ours
// as a ratio to the reference measured in the same run.
#pragma once
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct Series {
    std::vector<double> samples;
    void Add(double sample) { samples.push_back(sample); }
    bool Empty() const { return samples.empty(); }
    double Median() const;
    double Min() const;
    double Max() const;
};

// Prints one sample of what to the standard error, or that it failed, and
// keeps it in series unless it is the warm-up's.
void Report(Series& series, double sample, const char* what, bool warmUp);

// One line of the table: a figure of ours, what it is compared with, its target.
struct Row {
    Row(std::string figure, const Series& ours, const char* unit = "ms")
        : figure(std::move(figure)), ours(&ours), unit(unit) {}
    Row& Against(std::string name, const Series& series)
    {
        referenceName = std::move(name);
        reference = &series;
        return *this;
    }
    Row& MedianAtMost(double value) { return SetTarget(Target::Median, value); }
    Row& RatioAtMost(double value) { return SetTarget(Target::Ratio, value); }
    Row& Note(std::string text)
    {
        note = std::move(text);
        return *this;
    }

    enum class Target { None, Median, Ratio };
    std::string figure;
    const Series* ours;
    const char* unit;
    std::string referenceName;
    const Series* reference = nullptr;
    Target target = Target::None;
    double limit = 0;
    std::string note;

private:
    Row& SetTarget(Target kind, double value)
    {
        target = kind;
        limit = value;
        return *this;
    }
};

class Table {
public:
    void Add(const Row& row) { rows.push_back(row); }
    // A Markdown table, ready for the README.
    void Print(FILE* out) const;
private:
    std::vector<Row> rows;
};

}
