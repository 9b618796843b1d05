// What the bench reads off its own process: clocks, memory, instructions, and the frames that it has timed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bench {

double wallMilliseconds();
// The whole process, every thread.
double cpuMilliseconds();
// Resident now, and the most that it has been, in MiB.
double residentMiB();
double peakResidentMiB();
// What malloc has handed out and not had back.
double heapMiB();

// Instructions run in user space by the calling thread alone, so that the local server's threads and the software
// renderer's are left out. Reads 0 where the kernel counts none for us.
class InstructionCounter {
public:
    InstructionCounter();
    ~InstructionCounter();
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;

    bool works() const { return _descriptor >= 0; }
    uint64_t read() const;

private:
    int _descriptor = -1;
};

// Values gathered under names, such as the length of every frame of one kind.
class Samples {
public:
    void add(const std::string& name, double value) { _values[name].push_back(value); }
    bool has(const std::string& name) const { return _values.contains(name); }
    // 0 to 1; 0.5 is the median. Zero when nothing was gathered.
    double quantile(const std::string& name, double fraction) const;
    double largest(const std::string& name) const;
    double mean(const std::string& name) const;
    size_t count(const std::string& name) const;

private:
    std::map<std::string, std::vector<double>> _values;
};

// The bench's processes report to their parent in lines of "MARK name value"; the game may print lines of its own.
inline constexpr const char* REPORT_MARK = "=bench";
void report(const std::string& name, double value);

} // namespace bench
