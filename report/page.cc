#include "report/page.h"

#include "report/page_assets.h"

namespace counterpoint::report {

namespace {

constexpr std::string_view styleMark = "/*@page.css@*/";
constexpr std::string_view dataMark = "@page-data@";
constexpr std::string_view scriptMark = "/*@script@*/";

}  // namespace

void writeReportPage(const cli::PieceSink& put, const std::function<void(cli::PieceBuffer& out)>& writeData) {
  const size_t style = pageHtml.find(styleMark);
  const size_t dataAt = pageHtml.find(dataMark);
  const size_t script = pageHtml.find(scriptMark);
  cli::PieceBuffer out(put);
  const auto add = [&](std::string_view text) {
    out.text() += text;
    out.spill();
  };
  add(pageHtml.substr(0, style));
  add(pageCss);
  add(pageHtml.substr(style + styleMark.size(), dataAt - style - styleMark.size()));
  writeData(out);
  add(pageHtml.substr(dataAt + dataMark.size(), script - dataAt - dataMark.size()));
  add(pageJs);
  add(pageHtml.substr(script + scriptMark.size()));
  out.finish();
}

}  // namespace counterpoint::report
