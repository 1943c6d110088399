// The registry's processors as the rest of the program relies on them: names,
// extensions and menu letters that tell them apart, panel rows that name
// their registers, and a flag table the panel can lay out.
#include "targets/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "core/core.h"
#include "core/processor.h"
#include "tests/support/processors.h"
#include "trace/trace_cpu_ui.h"

namespace tz {
namespace {

TEST(Registry, ProcessorsAreToldApartByNameExtensionAndMenuLetter) {
  const ProcessorRegistry& r = BuiltInProcessors();
  std::set<std::string> names;
  std::set<std::string> extensions;
  std::set<char> letters;
  for (int cpu = 0; cpu < r.Count(); ++cpu) {
    const ProcessorDescriptor& p = *r.Entry(cpu).processor;
    SCOPED_TRACE(p.batchName);
    EXPECT_TRUE(names.insert(p.batchName).second);
    EXPECT_TRUE(extensions.insert(*p.extension).second);
    const char* mark = std::strchr(*p.menuText, '@');
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark[2], '@');
    EXPECT_TRUE(letters.insert(mark[1]).second);
    EXPECT_EQ(r.FindByName(p.batchName), cpu);
    EXPECT_EQ(r.IndexOf(p), cpu);
  }
  EXPECT_EQ(r.FindByName("6502"), -1);
  EXPECT_EQ(r.Entry(r.Count()).processor, nullptr);
  EXPECT_EQ(r.Entry(-1).trace, nullptr);
}

TEST(Registry, PanelRowsNameTheirRegistersAndTheFlagsFit) {
  const ProcessorRegistry& r = BuiltInProcessors();
  for (int cpu = 0; cpu < r.Count(); ++cpu) {
    const ProcessorDescriptor& p = *r.Entry(cpu).processor;
    const TraceCpuItems* items = r.Entry(cpu).trace;
    SCOPED_TRACE(p.batchName);
    ASSERT_NE(items, nullptr);
    for (int i = 0; i < items->panelRowCount; ++i) {
      const uint8_t index = items->panelRows[i].registerIndex;
      ASSERT_LT(index, p.registerCount);
      EXPECT_EQ(std::string(*items->panelRows[i].label),
                std::string(p.registers[index].name) + "=");
    }
    EXPECT_LE(p.flagCount, kMaxPanelFlags);
    for (int i = 0; i < p.flagCount; ++i) EXPECT_EQ(std::strlen(p.flags[i].name), 1u);
  }
}

// A core takes the registry's processors and defaults; one that has chosen a
// processor keeps it.
TEST(Registry, AttachGivesTheDefaultsAndKeepsAChoice) {
  Core fresh;
  AttachProcessors(fresh);
  EXPECT_EQ(ProcessorCount(fresh), BuiltInProcessors().Count());
  EXPECT_EQ(fresh.targetCpu, kCpuExample);
  EXPECT_EQ(fresh.sourceDefaultCpu, kCpuExample);
  EXPECT_EQ(fresh.machineStateDefaultCpu, kCpuM6800);
  Core chosen;
  chosen.targetCpu = kCpuZ80;
  AttachProcessors(chosen);
  EXPECT_EQ(CurrentProcessor(chosen), &kZ80Processor);
}

}  // namespace
}  // namespace tz
