// The QGuiApplication that Qt tests need (fonts, printers, image plugins), created once before
// the first test of the executable and destroyed after the last. Include from one test file.
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

namespace dotdrill::testing {

class QtAppEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!QGuiApplication::instance()) app_ = std::make_unique<QGuiApplication>(argc_, argv_);
  }
  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  char name_[16] = "dotdrill-test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
};

inline ::testing::Environment* const kQtAppEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

}  // namespace dotdrill::testing
