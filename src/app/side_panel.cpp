#include "app/side_panel.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/window_look.h"

namespace dotdrill {

SidePanel::SidePanel(RequestState& request, Clicks clicks) : request_(request), clicks_(std::move(clicks)) {
  setObjectName(QStringLiteral("side_panel"));
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(12, 6, 8, 6);
  // A little closer than the style's spacing, so that the panel fits a screen of 1024 x 600.
  box->setSpacing(4);

  // The form selectors, one panel: checkable buttons in one exclusive group, so that the chosen
  // form shows pressed in (not only by its red caption) and screen readers hear it checked.
  // Hidden check boxes also carry the selection.
  auto* forms = new QFrame(this);
  forms->setObjectName(QStringLiteral("form_selectors"));
  forms->setFrameShape(QFrame::StyledPanel);
  auto* forms_box = new QVBoxLayout(forms);
  forms_box->setContentsMargins(6, 5, 6, 5);
  forms_box->setSpacing(2);
  auto* forms_group = new QButtonGroup(forms);
  forms_group->setExclusive(true);
  struct Selector {
    const char* name;
    const char* caption;
    const char* hint;
    const char* box;  // the hidden check box that holds the choice
    SheetForm form;
  };
  const Selector selectors[] = {
      {"column_form_button", "筆算", "クリックすると筆算形式でプリントします", "column_form", SheetForm::Column},
      {"horizontal_form_button", "横書", "クリックすると横書きを筆算に直すプリントをつくります", "horizontal_form",
       SheetForm::Horizontal},
      {"collection_form_button", "問題集", nullptr, "collection_form", SheetForm::Collection},
  };
  for (int i = 0; i < 3; ++i) {
    const Selector& s = selectors[i];
    auto* b = new QPushButton(QString::fromUtf8(s.caption), forms);
    b->setObjectName(QString::fromUtf8(s.name));
    if (s.hint) b->setToolTip(QString::fromUtf8(s.hint));
    QFont font = b->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    b->setFont(font);
    b->setMinimumHeight(26);
    b->setCheckable(true);
    forms_group->addButton(b, i);
    connect(b, &QPushButton::clicked, this, [this, form = s.form] { clicks_.form(form); });
    forms_box->addWidget(b);
    form_buttons_[i] = b;

    auto* check = new QCheckBox(forms);
    check->setObjectName(QString::fromUtf8(s.box));
    check->setVisible(false);
    form_boxes_[i] = check;
  }
  box->addWidget(forms);

  // Answers: 答えつき, 答え別紙 and 赤字の答え (a copy of each sheet with its answers in red),
  // independent of one another.
  auto* answers = new QGridLayout;
  answers->setHorizontalSpacing(8);
  // Four rows, a little closer than the panel's spacing, so that the panel keeps its height on a
  // small screen.
  answers->setVerticalSpacing(3);
  struct AnswerBox {
    const char* name;
    const char* label;  // none: the caption says it all
    const char* caption;
    bool RequestState::*member;
    int row, column;
  };
  // 赤字の答え stands under the other two's labels, 途中の式 beside it (below).
  const AnswerBox answer_boxes[] = {
      {"answers_on_sheet", "答えつき", "答え", &RequestState::answers_on_sheet, 0, 0},
      {"separate_answer_sheet", "答え別紙", "答え別紙", &RequestState::separate_answer_sheet, 1, 0},
      {"red_answers", nullptr, "赤字の答え", &RequestState::red_answers, 2, 0},
  };
  for (const AnswerBox& a : answer_boxes) {
    auto* check = new QCheckBox(QString::fromUtf8(a.caption), this);
    check->setObjectName(QString::fromUtf8(a.name));
    check->setChecked(request_.*a.member);
    if (a.label) {
      auto* label = new QLabel(QString::fromUtf8(a.label), this);
      label->setBuddy(check);
      answers->addWidget(label, a.row, a.column);
    }
    connect(check, &QCheckBox::toggled, this, [this, member = a.member](bool on) { request_.*member = on; });
    if (a.label)
      answers->addWidget(check, a.row, a.column + 1);
    else
      answers->addWidget(check, a.row, a.column);
  }

  // 途中の式: the working of each column problem in the red copy, offered while 赤字の答え is on.
  auto* working = new QCheckBox(QStringLiteral("途中の式"), this);
  working->setObjectName(QStringLiteral("working"));
  working->setChecked(request_.working);
  working->setEnabled(request_.red_answers);
  connect(working, &QCheckBox::toggled, this, [this](bool on) { request_.working = on; });
  auto* red = findChild<QCheckBox*>(QStringLiteral("red_answers"));
  connect(red, &QCheckBox::toggled, working, &QCheckBox::setEnabled);
  // Beside 赤字の答え, which gives up its second column, so that the panel keeps its height.
  answers->addWidget(working, 2, 1);

  // 枚数: the number of sheets.
  auto* sheets_label = new QLabel(QStringLiteral("枚数"), this);
  sheets_label->setObjectName(QStringLiteral("sheets_label"));
  sheets_ = new QSpinBox(this);
  sheets_->setObjectName(QStringLiteral("sheets"));
  sheets_->setRange(0, kMaxSheets);
  sheets_->setValue(request_.sheets);
  sheets_label->setBuddy(sheets_);
  connect(sheets_, &QSpinBox::valueChanged, this, [this](int value) { request_.sheets = value; });
  answers->addWidget(sheets_label, 3, 0);
  answers->addWidget(sheets_, 3, 1);
  box->addLayout(answers);

  // 日付・点数欄: the header with the date and a score box besides 名前.
  auto* full_header = new QCheckBox(QStringLiteral("日付・点数欄"), this);
  full_header->setObjectName(QStringLiteral("full_header"));
  full_header->setChecked(request_.header == HeaderKind::Full);
  connect(full_header, &QCheckBox::toggled, this,
          [this](bool on) { request_.header = on ? HeaderKind::Full : HeaderKind::Name; });
  box->addWidget(full_header);

  // The printer.
  auto* setup = new QPushButton(QStringLiteral("プリンタ設定"), this);
  setup->setObjectName(QStringLiteral("printer_setup"));
  setup->setToolTip(QStringLiteral("プリンタと用紙を選びます"));
  connect(setup, &QPushButton::clicked, this, [this] { clicks_.printer_setup(); });
  box->addWidget(setup);
  printer_ = new QLabel(this);
  printer_->setObjectName(QStringLiteral("printer_name"));
  // The name may be long: it takes the panel's width, never widens it (the tooltip has it whole).
  printer_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  box->addWidget(printer_);
  auto* portrait = new QLabel(QStringLiteral("用紙の向きは縦に"), this);
  portrait->setObjectName(QStringLiteral("portrait_hint"));
  box->addWidget(portrait);
  preview_ = new QCheckBox(QStringLiteral("印刷前に確認"), this);
  preview_->setObjectName(QStringLiteral("preview"));
  preview_->setToolTip(QStringLiteral("印刷する前に用紙を画面で確かめます"));
  box->addWidget(preview_);

  // The division limits under their heading, top to bottom. (No extra gap above the heading: the
  // panel has to fit a 1024 x 600 screen with 日付・点数欄 in it.)
  box->addWidget(Heading(51, this));
  struct Limit {
    const char* name;
    const char* caption;
    bool RequestState::*member;
  };
  const Limit limits[] = {
      {"limit_divisor_tenths", "除数小数第一位に制限", &RequestState::limit_divisor_tenths},
      {"limit_divisor_whole", "除数整数に制限", &RequestState::limit_divisor_whole},
      {"limit_divisor_below_ten", "除数１０未満に制限", &RequestState::limit_divisor_below_ten},
      {"limit_quotient_tenths", "商小数第一位に制限", &RequestState::limit_quotient_tenths},
      {"limit_quotient_below_ten", "商１０未満に制限", &RequestState::limit_quotient_below_ten},
  };
  for (const Limit& l : limits) {
    auto* check = new QCheckBox(QString::fromUtf8(l.caption), this);
    check->setObjectName(QString::fromUtf8(l.name));
    check->setChecked(request_.*l.member);
    connect(check, &QCheckBox::toggled, this, [this, member = l.member](bool on) { request_.*member = on; });
    box->addWidget(check);
  }

  // The grid and lines per problem, set by the print control and the generators; hidden.
  const char* grid_labels[] = {"たて", "よこ", nullptr};
  const char* grid_names[] = {"rows", "columns", "lines_per_problem"};
  for (int i = 0; i < 3; ++i) {
    grid_[i] = new QSpinBox(this);
    grid_[i]->setObjectName(QString::fromUtf8(grid_names[i]));
    grid_[i]->setRange(-1000000, 1000000);
    grid_[i]->setVisible(false);
    if (grid_labels[i]) {
      auto* label = new QLabel(QString::fromUtf8(grid_labels[i]), this);
      label->setBuddy(grid_[i]);
      label->setVisible(false);
    }
  }
  ShowGrid();
  box->addStretch(1);
  AddDirectKeys();
}

void SidePanel::AddDirectKeys() {
  // Alt and a letter or digit reaches each control at once, as a mnemonic would, without changing
  // its caption: a button is pressed, a check box toggled, the sheet count focused with its value
  // selected.
  struct DirectKey {
    const char* control;
    int key;
  };
  static constexpr DirectKey kKeys[] = {
      {"column_form_button", Qt::Key_C},     {"horizontal_form_button", Qt::Key_Y},
      {"collection_form_button", Qt::Key_M}, {"answers_on_sheet", Qt::Key_A},
      {"separate_answer_sheet", Qt::Key_B},  {"red_answers", Qt::Key_R},
      {"sheets", Qt::Key_N},                 {"full_header", Qt::Key_D},
      {"printer_setup", Qt::Key_P},          {"preview", Qt::Key_V},
      {"limit_divisor_tenths", Qt::Key_1},   {"limit_divisor_whole", Qt::Key_2},
      {"limit_divisor_below_ten", Qt::Key_3}, {"limit_quotient_tenths", Qt::Key_4},
      {"limit_quotient_below_ten", Qt::Key_5},
  };
  for (const DirectKey& k : kKeys) {
    QWidget* control = findChild<QWidget*>(QString::fromUtf8(k.control));
    if (!control) continue;
    const QKeySequence sequence(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(k.key)));
    auto* shortcut = new QShortcut(sequence, this);
    shortcut->setObjectName(QStringLiteral("key_") + QString::fromUtf8(k.control));
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, control, [control] {
      control->setFocus(Qt::ShortcutFocusReason);
      if (auto* button = qobject_cast<QAbstractButton*>(control)) button->click();
      if (auto* spin = qobject_cast<QSpinBox*>(control)) spin->selectAll();
    });
    // Screen readers say the key with the control; ヘルプ lists them all.
    control->setAccessibleDescription(sequence.toString(QKeySequence::NativeText));
  }
}

void SidePanel::ShowGrid() {
  grid_[0]->setValue(request_.rows);
  grid_[1]->setValue(request_.columns);
  grid_[2]->setValue(request_.lines_per_problem);
}

void SidePanel::ShowForm(SheetForm form) {
  const int selected = static_cast<int>(form);
  for (int i = 0; i < 3; ++i) {
    form_boxes_[i]->setChecked(i == selected);
    form_buttons_[i]->setChecked(i == selected);
    SetCaptionColour(form_buttons_[i], i == selected ? kRed : kGray);
  }
  request_.column_form = form == SheetForm::Column;
  request_.horizontal_form = form == SheetForm::Horizontal;
  request_.collection_form = form == SheetForm::Collection;
}

void SidePanel::ShowPrinter(const QString& text) {
  printer_->setText(text);
  printer_->setToolTip(text);
}

bool SidePanel::PreviewWanted() const { return preview_->isChecked(); }

}  // namespace dotdrill
