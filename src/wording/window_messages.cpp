/*
 * Turns the result of a click and its run into the Japanese sentences a user reads. A refused run
 * is worded by RefusalMessage and the other results by OutcomeMessage, which passes a failure on
 * to FaultMessage and so to DescribeDeviceError; each of the two returns nothing where the other
 * has the say. The functions keep no state: a text depends on the arguments, and in ClickTitle and
 * JobTitle also on the category table. The user's sentence goes into a message's text, while
 * system reasons and sheet faults go into its detail.
 */
#include "wording/window_messages.h"

#include <string_view>

#include "platform/sheet_check.h"

namespace dotdrill {
namespace {

std::string Number(long long n) { return std::to_string(n); }

// A count with its thousands separated: 999,682.
std::string Count(long long n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  // Works from the right, so an inserted comma does not shift the places still to come: 1234567
  // has 7 digits, i = 4 gives 1234,567 and i = 1 gives 1,234,567. The test i > 0 keeps a comma
  // from landing in front of a number such as 999682, where i reaches 0.
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
  return n < 0 ? "-" + digits : digits;
}

// What went, before the sentence that says where: 「0.□ + 0.□ = 0.□」10 問 (nothing when the
// destination does not say).
std::string WhatWent(const RunDestination& d) { return d.what.empty() ? std::string() : d.what + "を "; }

// 「（ジョブ番号 584）」 or 「（ジョブ番号 584〜586）」; empty when no job id is known.
std::string JobNumbers(const std::vector<int>& jobs) {
  if (jobs.empty()) return {};
  if (jobs.size() == 1) return "（ジョブ番号 " + Number(jobs.front()) + "）";
  // Only the first and last ids are shown, in the order the list holds them; ids between them are
  // not checked for gaps.
  return "（ジョブ番号 " + Number(jobs.front()) + "〜" + Number(jobs.back()) + "）";
}

}  // namespace

std::string CategoryShows(const Category& category) {
  const std::string_view shows = category.shows;
  // The remark begins at a space followed by an ASCII parenthesis, so full-width parentheses do
  // not cut the text. Without a remark the whole text is returned.
  const std::size_t remark = shows.find(" (");
  return std::string(remark == std::string_view::npos ? shows : shows.substr(0, remark));
}

std::string DescribeDeviceError(const DeviceError& e) {
  const std::string& target = e.target;
  // What the target means depends on the fault: a path for the file faults, a printer's name for
  // the printer faults, and the name of the built-in picture or font for BrokenArtwork. NoMemory
  // and ServiceNotRunning leave it out.
  switch (e.fault) {
    case DeviceFault::CannotCreate:
    case DeviceFault::CannotWrite:
      return "ファイルに書き込めませんでした。\n" + target + "\n保存先の場所と、書き込んでよい場所かどうかを確かめてください。";
    case DeviceFault::NoSpace:
      return "保存先の空き容量が足りないので、書き込めませんでした。\n" + target;
    case DeviceFault::NoMemory:
      return "用紙の画像をつくるためのメモリが足りません。";
    case DeviceFault::JobRefused:
      return "プリンタ「" + target +
             "」が印刷を受け付けませんでした。\n"
             "プリンタの状態を確かめるか、「プリンタ設定」で別のプリンタを選んでから、もう一度押してください。";
    case DeviceFault::ServiceNotRunning:
      return "印刷サービス（CUPS）が動いていません。\n"
             "印刷サービスを起動してから、もう一度押してください。";
    case DeviceFault::NoSuchPrinter:
      return "プリンタ「" + target + "」が見つかりません。\n「プリンタ設定」でプリンタを選び直してください。";
    case DeviceFault::Cancelled:
      return "プリンタ「" + target + "」の印刷が取り消されました。";
    case DeviceFault::UnusableTarget:
      return "ここにはファイルを保存できません（フォルダなど、ファイルではないものがあります）。\n" + target +
             "\n別の名前を選んでください。";
    case DeviceFault::CannotRemove:
      return "前に保存したファイルを消せませんでした。\n" + target;
    case DeviceFault::BrokenArtwork:
      return "プログラムに組み込まれた絵か字体（" + target +
             "）が読み込めないので、印刷できません。\n"
             "dotdrill を入れ直してください。";
  }
  // Reached only by a value that is none of the cases above; a new DeviceFault without its own
  // case gets this general sentence.
  return "印刷できませんでした。";
}

std::optional<Message> RefusalMessage(const Category& category, const RunOutcome& outcome, RunPage page) {
  switch (outcome.refusal) {
    case RunRefusal::None:
      return std::nullopt;
    case RunRefusal::NoProblems:
      return Message{MessageLevel::Information,
                     category.row == CategoryRow::Division
                         ? "「" + CategoryShows(category) +
                               "」では条件に合う問題が一つもできなかったので、何も印刷しませんでした。\n"
                               "小数÷小数の制限を減らしてみてください。"
                         : "「" + CategoryShows(category) + "」では問題が一つもできなかったので、何も印刷しませんでした。",
                     {}};
    case RunRefusal::NothingRouted:
      return Message{MessageLevel::Information, "問題の種類が決まっていないので、何も印刷しませんでした。", {}};
    case RunRefusal::NeedsPortrait:
      return Message{MessageLevel::Warning,
                     "たしざん・ひきざんの筆算と横書の用紙は、縦向きの用紙にしか印刷できません。\n"
                     "「プリンタ設定」で用紙の向きを縦にしてください。何も印刷しませんでした。",
                     {}};
    case RunRefusal::NoRoomForWorking:
      // The constant is a string_view, which has to become a std::string before the + can join it
      // to the rest.
      return Message{MessageLevel::Warning, std::string(kNoRoomForWorking) + "。何も印刷しませんでした。", {}};
    case RunRefusal::PageTooSmall:
    // Both refusals carry the sheet's faults as their detail and differ only in the text, where
    // just PageTooSmall uses the page size.
    case RunRefusal::Unsound: {
      std::string faults;
      for (const SheetFault& f : outcome.faults) {
        // The newline goes before each fault but the first, so the detail neither starts nor ends
        // with an empty line; without faults it stays empty.
        if (!faults.empty()) faults += '\n';
        faults += DescribeSheetFault(f);
      }
      std::string text =
          outcome.refusal == RunRefusal::PageTooSmall
              ? "用紙が小さすぎて、この用紙は印刷できません（" + Number(page.width) + "×" + Number(page.height) +
                    " ドット）。\n"
                    "「プリンタ設定」で大きな用紙か高い解像度を選んでください。何も印刷しませんでした。"
              : "この用紙では、問題や答えの字が重なったり用紙からはみ出したりするので、印刷できません。\n"
                "「プリンタ設定」で用紙の大きさか向きを変えるか、1 枚の問題数を変えてみてください。"
                "何も印刷しませんでした。";
      return Message{MessageLevel::Warning, std::move(text), std::move(faults)};
    }
  }
  return std::nullopt;
}

Message FaultMessage(const RunDestination& destination, const DeviceError& error, int sent,
                     const std::vector<int>& jobs) {
  std::string text = "印刷できませんでした。\n" + DescribeDeviceError(error);
  if (destination.to_file) {
    text += "\n\nファイルには何も保存していません。";
  } else {
    // Known job ids outrank the sent counter: with sent = 3 and two ids, the text says that 2
    // sheets went. Without ids the counter is used, and 0 selects the sentence that nothing was
    // sent.
    const int went = jobs.empty() ? sent : static_cast<int>(jobs.size());
    text += went == 0 ? std::string("\n\nプリンタには何も送っていません。")
                      : "\n\nそれまでの " + Number(went) + " 枚はプリンタ「" + destination.printer +
                            "」に送りました。残りは送っていません。";
  }
  return Message{MessageLevel::Warning, std::move(text), error.reason};
}

std::optional<Message> OutcomeMessage(const RunDestination& destination, const RunOutcome& outcome,
                                      const std::vector<int>& jobs) {
  switch (outcome.status) {
    case RunStatus::Refused:
      // The caller needs RefusalMessage for this status, since the wording depends on the category
      // and the page, which are not passed here.
      return std::nullopt;
    case RunStatus::Failed:
      // A failure that brings no error of its own is worded as CannotWrite on the destination's
      // file.
      return FaultMessage(destination,
                          outcome.error.value_or(DeviceError{DeviceFault::CannotWrite, destination.file, {}}),
                          outcome.sent, jobs);
    case RunStatus::Cancelled:
      // The file wording gives no sheet count, because a cancelled run leaves nothing saved; the
      // printer wording counts what had already gone, from the outcome and not from the job ids.
      if (destination.to_file)
        return Message{MessageLevel::Information, "印刷を取りやめました。ファイルには何も保存していません。", {}};
      return Message{MessageLevel::Information,
                     "印刷を取りやめました。\n" + Number(outcome.documents) + " 枚のうち " + Number(outcome.sent) +
                         " 枚をプリンタ「" + destination.printer + "」に送りました" + JobNumbers(jobs) +
                         "。残りは送っていません。",
                     {}};
    case RunStatus::Printed:
      // Leaves the switch for the success messages below, which are tried in order: file, waiting
      // jobs, accepted jobs, and last a printer without known job ids.
      break;
  }
  if (destination.to_file)
    return Message{MessageLevel::Information,
                   WhatWent(destination) + Count(outcome.sent) + " 枚、PDFファイルに保存しました。\n" + destination.file, {}};
  // Both parts are needed: a waiting reason without job ids falls through to the plain sent
  // message at the end.
  if (!jobs.empty() && destination.waiting) {
    const JobsWaiting& w = *destination.waiting;
    // The sentence stops at が、 (but) and the switch below completes it, so each reason has to
    // supply the ending.
    std::string text = WhatWent(destination) + Count(static_cast<long long>(jobs.size())) + " 件の印刷ジョブでプリンタ「" +
                       destination.printer + "」に送りました" + JobNumbers(jobs) + "が、";
    switch (w.why) {
      case JobsWaiting::Why::PrinterStopped:
        text += "プリンタが止まっています。\nプリンタが動きだすと印刷されます。";
        break;
      case JobsWaiting::Why::JobsHeld:
        // The number is dropped when all the jobs are held: 3 of 3 reads ジョブが, while 2 of 3 reads
        // 2 件のジョブが.
        text += (w.jobs == w.of ? std::string("ジョブが") : Number(w.jobs) + " 件のジョブが") +
                "保留されています。\n保留を解くと印刷されます。";
        break;
      case JobsWaiting::Why::JobsStopped:
        text += Number(w.jobs) + " 件のジョブは印刷サービスが止めたので、印刷されていません。\n"
                "プリンタの状態を確かめてください。";
        break;
    }
    return Message{MessageLevel::Warning, std::move(text), w.message};
  }
  // Counts jobs, not sheets; the last return counts sheets because it has no ids to go by.
  if (!jobs.empty())
    return Message{MessageLevel::Status,
                   WhatWent(destination) + Count(static_cast<long long>(jobs.size())) + " 件の印刷ジョブでプリンタ「" +
                       destination.printer + "」に送りました" + JobNumbers(jobs) + "。",
                   {}};
  return Message{MessageLevel::Status, WhatWent(destination) + Count(outcome.sent) + " 枚、プリンタに送りました。", {}};
}

std::string ProblemsMadeText(const Category& category, int count) {
  return "「" + CategoryShows(category) + "」の問題を " + Count(count) + " 問つくりました。";
}

Message PreviewFailedMessage(const DeviceError& error) {
  // The device error supplies the explanation, and its reason goes to the detail, as in
  // FaultMessage.
  return Message{MessageLevel::Warning,
                 "印刷前の確認の画面をつくれなかったので、何も印刷しませんでした。\n" + DescribeDeviceError(error),
                 error.reason};
}

Message NoSheetsMessage() { return Message{MessageLevel::Information, "枚数が 0 なので、何も印刷しませんでした。", {}}; }

Message NoSheetsInRangeMessage(int sheets) {
  return Message{MessageLevel::Information,
                 "「プリンタ設定」の印刷範囲に入る用紙がないので、何も印刷しませんでした（枚数は " + Count(sheets) +
                     " 枚です）。",
                 {}};
}

std::string ReplaceFileQuestion(const std::string& file) { return file + " はすでにあります。\n置き換えますか？"; }

std::string ManySheetsQuestion(int sheets) { return Number(sheets) + " 枚を印刷します。よろしいですか？"; }

std::string StopRunQuestion() { return "印刷の途中です。残りの用紙の印刷をやめて、閉じますか？"; }

std::string CancelledText() { return "印刷を取りやめました。"; }
std::string KeptFileText() { return "印刷を取りやめました。ファイルはそのままです。"; }

std::string AskingServiceText() { return "印刷サービスに問い合わせています…"; }
std::string PrintingText(bool to_file) { return to_file ? "保存しています…" : "印刷しています…"; }
std::string PrintingProgressText(int sent, int total, bool to_file) {
  return std::string(to_file ? "保存しています（" : "印刷しています（") + Count(sent) + " / " + Count(total) + " 枚）…";
}

std::string ClickTitle(const Category& category, int count) {
  const std::string shows = CategoryShows(category);
  bool shared = false;
  // Compares the texts after the remark is removed, so two categories that differ only in their
  // remark count as sharing a picture and get their numbers. The number test keeps a category from
  // matching itself.
  for (const Category& other : Categories())
    if (other.number != category.number && CategoryShows(other) == shows) shared = true;
  // The full-width parentheses around the number also part the picture from the count; without
  // them a space does.
  return shows + (shared ? "（" + Number(category.number) + "）" : std::string(" ")) + Count(count) + "問";
}

std::string JobTitle(const Category& category, int count, const RunDocument& document) {
  std::string title = ClickTitle(category, count) + " " + Number(document.sheet) + "/" + Number(document.sheets);
  switch (document.kind) {
    // A problem sheet gets no suffix, so a title without one stands for the problems.
    case DocumentKind::Problems: break;
    case DocumentKind::Answers: title += " 答え"; break;
    case DocumentKind::RedCopy: title += " 赤字"; break;
  }
  return title;
}

std::string ClickName(const Category& category, int count) {
  return "「" + CategoryShows(category) + "」" + Count(count) + " 問";
}

std::string StartText() { return "問題の種類の下の数（1 枚の問題数）を押すと印刷します。"; }

std::string HelpText() {
  // The limit of 50 sheets and the Alt keys are plain text here, so they have to be edited by hand
  // when the behaviour they describe changes.
  return "小数の計算プリントをつくって印刷します。\n\n"
         "1. 右の「筆算」「横書」「問題集」から形式を選び、答えや枚数を決めます。\n"
         "2. 問題の種類の絵の下の数（1 枚の問題数）を押すと、その問題の用紙を印刷します。\n"
         "   絵を押すと問題をつくるだけで、印刷はしません。\n"
         "3. 印刷先と用紙は「プリンタ設定」で選びます。いまの印刷先は「プリンタ設定」の下に出ています。\n\n"
         "50 枚より多いときは、印刷する前にたずねます。印刷の途中でも「キャンセル」で止められます。\n\n"
         "キーボードでは、Alt と次のキーで右の欄を直接えらべます：C 筆算、Y 横書、M 問題集、A 答え、"
         "B 答え別紙、R 赤字の答え、N 枚数、D 日付・点数欄、P プリンタ設定、V 印刷前に確認、"
         "1〜5 わり算の制限（上から順に）。問題数のボタンはスペースキーで押します。";
}

std::string AboutText(const std::string& version) {
  return "dotdrill " + version + "\n小数の計算プリント\n\n"
         "用紙の字体: Klee One（Fontworks）\nSIL Open Font License 1.1 で使っています（詳細に全文）。";
}

}  // namespace dotdrill
