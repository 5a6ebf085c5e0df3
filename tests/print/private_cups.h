// A private CUPS spooler for the print tests: its own cupsd on a private
// configuration (a Unix socket named through CUPS_SERVER, FileDevice Yes),
// queues on file: devices, one of them a PDF printer whose jobs CUPS's own
// filters render (and count the pages of), one whose every job fails, and
// the PDF's text read back with pdftotext.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/eventually.h"
#include "base/tool_run.h"

extern char** environ;

namespace orb::testing {

using orb::test_waits::Eventually;

inline constexpr const char* kPdfPpd = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "ORBPDF.PPD"
*Manufacturer: "Orbanex"
*Product: "(Orbanex PDF)"
*ModelName: "Orbanex PDF"
*ShortNickName: "Orbanex PDF"
*NickName: "Orbanex PDF"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 18 577 824"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
)PPD";

class TPrivateCups {
 public:
  // Starts cupsd with its folders under `root` (which it must be able to
  // read) and points CUPS_SERVER at it; a fatal failure when it cannot.
  void Start(const std::string& root) {
    root_ = root;
    ::chmod(root.c_str(), 0755);
    // cupsd runs its filters as its own user (lp), which must reach the
    // folders: said at once, where it would otherwise fail every job.
    const std::string closed = FolderClosedToOthers(std::filesystem::path(root).parent_path());
    ASSERT_TRUE(closed.empty()) << "the print spooler's filters run as another user and cannot enter " << closed
                                << " (TMPDIR must be open to others, as /tmp is)";
    for (const char* d : {"spool", "tmp", "cache", "state", "logs", "ppd", "out"}) {
      std::filesystem::create_directories(Path(d));
      ::chmod(Path(d).c_str(), 0777);
    }
    socket_ = Path("cups.sock");
    Write(Path("cupsd.conf"),
          "Listen " + socket_ +
              "\nLogLevel warn\nPreserveJobFiles Yes\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
              "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n"
              "  </Limit>\n</Policy>\n");
    Write(Path("cups-files.conf"),
          "ServerRoot " + root + "\nRequestRoot " + Path("spool") + "\nTempDir " + Path("tmp") + "\nStateDir " +
              Path("state") + "\nCacheDir " + Path("cache") + "\nErrorLog " + Path("logs/error_log") + "\nAccessLog " +
              Path("logs/access_log") + "\nPageLog " + Path("logs/page_log") + "\nFileDevice Yes\n");
    std::vector<std::string> argv = {"/usr/sbin/cupsd", "-f", "-c", Path("cupsd.conf"), "-s", Path("cups-files.conf")};
    ASSERT_TRUE(std::filesystem::exists(argv[0])) << "cupsd (package cups) is missing";
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    ASSERT_EQ(posix_spawn(&cupsd_, argv[0].c_str(), &fa, nullptr, args.data(), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    ASSERT_TRUE(Eventually("cupsd listening on its socket", [&] { return Listening(socket_); }))
        << ReadWholeFile(Path("logs/error_log"));
    const char* old = std::getenv("CUPS_SERVER");
    savedServer_ = old ? old : "";
    hadServer_ = old != nullptr;
    setenv("CUPS_SERVER", socket_.c_str(), 1);
  }
  void Stop() {
    if (hadServer_) setenv("CUPS_SERVER", savedServer_.c_str(), 1);
    else unsetenv("CUPS_SERVER");
    if (cupsd_ > 0) {
      ::kill(cupsd_, SIGTERM);
      int st = 0;
      ::waitpid(cupsd_, &st, 0);
      cupsd_ = -1;
    }
  }
  ~TPrivateCups() { Stop(); }

  std::string Path(const std::string& name) const { return root_ + "/" + name; }
  // A queue on a file device; a raw queue without a PPD.
  void AddQueue(const std::string& name, const std::string& device, const std::string& ppd) {
    Write(device, "");
    ::chmod(device.c_str(), 0666);
    std::vector<std::string> argv = {"lpadmin", "-p", name, "-E", "-v", "file:" + device};
    if (ppd.empty()) argv.insert(argv.end(), {"-m", "raw"});
    else argv.insert(argv.end(), {"-P", ppd});
    auto r = RunTool(argv, "");
    ASSERT_TRUE(r.started) << "lpadmin (package cups-client) is missing";
    ASSERT_EQ(r.status, 0) << r.err;
  }
  // The PDF queue `name`, whose jobs land in out/job.pdf.
  void AddPdfQueue(const std::string& name) {
    Write(Path("pdf.ppd"), kPdfPpd);
    AddQueue(name, PdfJob(), Path("pdf.ppd"));
  }
  std::string PdfJob() const { return Path("out/job.pdf"); }
  // Waits until the PDF job is there whole: the file device is written as
  // the filters run, its end-of-file mark last.
  ::testing::AssertionResult PdfJobDone() const {
    return Eventually("the whole PDF job in " + PdfJob(), [&] {
      const std::string pdf = ReadWholeFile(PdfJob());
      return pdf.find("%%EOF", pdf.size() > 32 ? pdf.size() - 32 : 0) != std::string::npos;
    });
  }
  // The queue `name`, a PDF printer whose last filter fails: CUPS stops or
  // aborts every job it is given ("Filter failed").
  void AddFailingQueue(const std::string& name) {
    std::string ppd = kPdfPpd;
    const std::string filter = "application/vnd.cups-pdf application/pdf 0 -";
    ppd.replace(ppd.find(filter), filter.size(), "application/vnd.cups-pdf application/vnd.orb-none 0 /bin/false");
    Write(Path("fail.ppd"), ppd);
    AddQueue(name, Path("out/fail.prn"), Path("fail.ppd"));
    auto r = RunTool({"lpadmin", "-p", name, "-o", "printer-error-policy=abort-job"}, "");
    ASSERT_EQ(r.status, 0) << r.err;
  }
  // The number of pages of the PDF job (pdfinfo).
  int PdfJobPages() {
    if (!PdfJobDone()) return -1;
    auto r = RunTool({"pdfinfo", PdfJob()}, "");
    EXPECT_TRUE(r.started) << "pdfinfo (poppler-utils) is missing";
    const size_t at = r.out.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(r.out.c_str() + at + 6);
  }
  // The text of the PDF job once it is there (pdftotext -layout), its lines
  // without trailing blanks and form feeds, empty lines left out.
  std::vector<std::string> PdfJobLines() {
    std::vector<std::string> lines;
    EXPECT_TRUE(PdfJobDone());
    auto r = RunTool({"pdftotext", "-layout", PdfJob(), "-"}, "");
    EXPECT_TRUE(r.started) << "pdftotext (poppler-utils) is missing";
    EXPECT_EQ(r.status, 0) << r.err;
    std::istringstream text(r.out);
    for (std::string l; std::getline(text, l);) {
      while (!l.empty() && (l.back() == ' ' || l.back() == '\f')) l.pop_back();
      if (l.find_first_not_of(" \f") != std::string::npos) lines.push_back(l);
    }
    return lines;
  }
  // The data files of the jobs the spooler holds.
  std::vector<std::string> SpooledJobs() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Path("spool")))
      if (e.path().filename().string().rfind("d", 0) == 0) names.push_back(e.path().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  // The first of the folder and the folders above it that others may not
  // enter, empty when they all may.
  static std::string FolderClosedToOthers(std::filesystem::path folder) {
    for (; !folder.empty(); folder = folder.parent_path()) {
      struct stat st {};
      if (::stat(folder.c_str(), &st) == 0 && (st.st_mode & S_IXOTH) == 0) return folder.string();
      if (folder == folder.root_path()) break;
    }
    return "";
  }
  // Whether a connection to the socket is taken: its file is there from
  // cupsd's bind on, a moment before cupsd listens.
  static bool Listening(const std::string& path) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool taken = s >= 0 && ::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    if (s >= 0) ::close(s);
    return taken;
  }
  static void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string root_, socket_, savedServer_;
  pid_t cupsd_ = -1;
  bool hadServer_ = false;
};

}  // namespace orb::testing
