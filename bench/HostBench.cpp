// The command-line host on large inputs: the peak memory of `corvane show`
// and `corvane edit` on templates of about 50 MB, as a multiple of the file,
// and the time a dialog picture takes for a long text without a place to
// break, against ten pictures of a text ten times shorter (a layout that
// grows with the square of the text's length makes that ratio 10).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actions/ActionText.h"
#include "dialogs/EditActionSheet.h"
#include "dialogs/EditTextPage.h"
#include "system/Resources.h"
#include "system/dialogs/DialogUser.h"
#include "system/dialogs/SheetPainter.h"
#include "system/gdi/RasterSurface.h"

using namespace corvane;

namespace {

std::string Folder() {
  static const std::string folder = [] {
    std::string made = (std::filesystem::temp_directory_path() / "corvane-bench-host-XXXXXX").string();
    return std::string(::mkdtemp(made.data()));
  }();
  return folder;
}

// About 50 MB of small macros and actions: 25,000 macros of 20 actions of
// four kinds, as a template grows by use.
const std::string& ManySmallActions() {
  static const std::string path = [] {
    const std::string file = Folder() + "/many.tmp";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    std::fprintf(out, "[Template]\r\nTemplateName=Big\r\nExeName=BIG.EXE\r\nCount=25000\r\n");
    for (int m = 1; m <= 25000; ++m) {
      std::fprintf(out, "[MacroSection.%d]\r\nID=%d\r\nAlias=Macro number %d\r\nCount=20\r\n", m, m, m);
      for (int a = 1; a <= 20; ++a) {
        std::fprintf(out, "[MacroSection.%d.%02d]\r\n", m, a);
        switch (a % 4) {
          case 0: std::fprintf(out, "Alias=Action %d\r\nType=3\r\nExtraType=0\r\nCtrl=1\r\nAlt=0\r\nShift=0\r\nchar=83\r\n", a); break;
          case 1: std::fprintf(out, "Type=4\r\nExtraType=0\r\nText=Some text to type number %d for macro %d\r\n", a, m); break;
          case 2: std::fprintf(out, "Type=10\r\nExtraType=0\r\nMenu=FS\r\n"); break;
          default:
            std::fprintf(out, "Type=2\r\nExtraType=0\r\nApplication=notepad.exe\r\nApplicationPath=C:\\Windows\\notepad.exe\r\n"
                              "Parameter=\r\nWindowState=1\r\n");
        }
      }
    }
    std::fclose(out);
    return file;
  }();
  return path;
}

// About 50 MB in one value: a text action whose text is the whole file.
const std::string& OneHugeValue() {
  static const std::string path = [] {
    const std::string file = Folder() + "/huge.tmp";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    std::fprintf(out, "[Template]\r\nCount=1\r\n[MacroSection.1]\r\nID=1\r\nCount=1\r\n[MacroSection.1.01]\r\nType=4\r\nText=");
    const std::string chunk(1 << 20, 'y');
    for (int i = 0; i < 50; ++i) std::fwrite(chunk.data(), 1, chunk.size(), out);
    std::fprintf(out, "\r\n");
    std::fclose(out);
    return file;
  }();
  return path;
}

// The peak resident size of the host run with arguments, in MiB.
double PeakMiB(const std::vector<std::string>& arguments) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    std::vector<char*> argv{const_cast<char*>(CORVANE_CLI)};
    for (const std::string& word : arguments) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    ::execv(CORVANE_CLI, argv.data());
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  return usage.ru_maxrss / 1024.0;
}

double FileMiB(const std::string& path) { return std::filesystem::file_size(path) / 1048576.0; }

// The peak of show and of edit on a template, less what the host takes
// doing nothing, as a multiple of the file ("goal": at most 3).
void HostPeak(benchmark::State& state, const std::string& (*make)(), bool edit) {
  const std::string& source = make();
  const std::string copy = Folder() + "/edited.tmp";
  double peak = 0, idle = 0;
  for (auto _ : state) {
    idle = PeakMiB({"--help"});
    if (edit) {
      std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing);
      peak = PeakMiB({"edit", copy, "--key", "1", "--insert", "page=Text; text=hi; OK"});
    } else {
      peak = PeakMiB({"show", source});
    }
  }
  const double file = FileMiB(source);
  state.counters["file_mb"] = file;
  state.counters["peak_mb"] = peak;
  state.counters["idle_mb"] = idle;
  state.counters["times_file"] = (peak - idle) / file;
  state.counters["limit_times_file"] = 3;
}

void ShowManySmallActions(benchmark::State& state) { HostPeak(state, &ManySmallActions, false); }
void EditManySmallActions(benchmark::State& state) { HostPeak(state, &ManySmallActions, true); }
void ShowOneHugeValue(benchmark::State& state) { HostPeak(state, &OneHugeValue, false); }
void EditOneHugeValue(benchmark::State& state) { HostPeak(state, &OneHugeValue, true); }
BENCHMARK(ShowManySmallActions)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(EditManySmallActions)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(ShowOneHugeValue)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(EditOneHugeValue)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// ---- A long text in a dialog picture.

// Paints the action sheet open on a text action of length characters
// without a blank, times times.
void PaintLongText(size_t length, int times) {
  CActionText source;
  source.m_strText = CString(std::string(length, 'x'));
  for (int i = 0; i < times; ++i) {
    CEditActionSheet sheet(LoadResString(IDS_ACTION_PROPERTIES), -1);
    CEditTextPage text;
    sheet.AddPage(&text);
    sheet.m_pSourceAction = &source;
    ScopedDialogUser user([](DialogSession& session) {
      auto scratch = CreateRasterDC(1, 1);
      const SheetPictureLayout layout = LayOutPropertySheet(scratch.get(), session.Sheet());
      auto dc = CreateRasterDC(layout.size.cx, layout.size.cy);
      PaintPropertySheet(dc.get(), session.Sheet());
      benchmark::DoNotOptimize(dc.get());
      session.PressCancel();
    });
    sheet.DoModal();
  }
}

void LongTextPicture(benchmark::State& state) {
  for (auto _ : state) PaintLongText(100000, 1);
  state.counters["goal"] = 2;
}
void LongTextPicture_Baseline(benchmark::State& state) {
  for (auto _ : state) PaintLongText(10000, 10);
}
BENCHMARK(LongTextPicture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LongTextPicture_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
