/*
 * Gathers samples into series and prints them as Markdown rows with median, range, ratio and
 * target verdict. Report feeds a Series, and Print works out the figures from it when called. Rows
 * keep pointers to their series, so each Series must stay alive and in place until Print is done,
 * and samples added after the row still count.
 */
#include "Table.h"
#include <algorithm>

namespace bench {

namespace {
std::vector<double> Sorted(const std::vector<double>& samples)
{
    std::vector<double> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

std::string Number(double value)
{
    char text[32];
    snprintf(text, sizeof(text), value >= 100 ? "%.0f" : "%.1f", value);
    return text;
}

std::string Ratio(double ratio)
{
    char text[32];
    snprintf(text, sizeof(text), "%.2fx", ratio);
    return text;
}

std::string TargetText(const Row& row, double ratio)
{
    // Verdicts use the unrounded values: a ratio of 1.004 prints as 1.00x yet misses a limit of 1.
    // Print calls this only for rows that have samples.
    switch (row.target) {
    case Row::Target::Median:
        return "<= " + Number(row.limit) + " " + row.unit + (row.ours->Median() <= row.limit ? ": met" : ": missed");
    case Row::Target::Ratio:
        if (ratio < 0)
            return "no reference";
        return "<= " + Ratio(row.limit) + (ratio <= row.limit ? ": met" : ": missed");
    default:
        return "";
    }
}
}

double Series::Median() const
{
    if (samples.empty())
        return -1;
    std::vector<double> sorted = Sorted(samples);
    size_t middle = sorted.size() / 2;
    // An odd count has one middle sample; an even one averages two, so 1, 2, 3, 10 gives 2.5.
    return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

double Series::Min() const { return samples.empty() ? -1 : Sorted(samples).front(); }
double Series::Max() const { return samples.empty() ? -1 : Sorted(samples).back(); }

void Table::Print(FILE* out) const
{
    fprintf(out, "| Figure | Runs | Median | Min | Max | Compared with | Ratio | Target |\n");
    fprintf(out, "|---|---:|---:|---:|---:|---|---:|---|\n");
    for (const Row& row : rows) {
        if (!row.ours || row.ours->Empty()) {
            fprintf(out, "| %s | 0 | | | | | | %s |\n", row.figure.c_str(), row.note.c_str());
            continue;
        }
        const Series& ours = *row.ours;
        // Negative means there is no reference to divide by, which leaves the ratio column blank.
        // Medians of 30 against 20 give 1.50x.
        double ratio = -1;
        std::string reference;
        if (row.reference && !row.reference->Empty()) {
            ratio = ours.Median() / row.reference->Median();
            reference = row.referenceName + " (" + Number(row.reference->Median()) + " " + row.unit + ")";
        }
        std::string target = TargetText(row, ratio);
        if (!row.note.empty())
            target += (target.empty() ? "" : "; ") + row.note;
        fprintf(out, "| %s | %u | %s %s | %s | %s | %s | %s | %s |\n", row.figure.c_str(),
                static_cast<unsigned>(ours.samples.size()), Number(ours.Median()).c_str(), row.unit,
                Number(ours.Min()).c_str(), Number(ours.Max()).c_str(), reference.c_str(),
                ratio < 0 ? "" : Ratio(ratio).c_str(), target.c_str());
    }
}

void Report(Series& series, double sample, const char* what, bool warmUp)
{
    // Negative samples mark failure, as the -1 from Subject's timings does. The failure format has
    // no place for the number, and fprintf ignores surplus arguments.
    fprintf(stderr, sample < 0 ? "  %s: FAILED\n" : warmUp ? "  %s: %.1f (warm-up)\n" : "  %s: %.1f\n", what, sample);
    if (sample >= 0 && !warmUp)
        series.Add(sample);
}

}
