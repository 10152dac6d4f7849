// Test fixture for the device layer: a fresh set-up per test and the messages it printed.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "framework/graphics/gc.h"
#include "framework/graphics/graphics_messages.h"
#include "framework/graphics/init_gc.h"

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    release_graphics_resources();
    initGC();
    messages().clear();
    previous_ = set_graphics_message_observer(&GraphicsTest::record);
  }
  void TearDown() override { set_graphics_message_observer(previous_); }

  static std::string& messages() {
    static std::string text;
    return text;
  }
  // The messages printed since the last call.
  static std::string take_messages() {
    std::string text;
    text.swap(messages());
    return text;
  }
  static GC* gc() { return currentGC(); }

 private:
  static void record(const char* text) { messages() += text; }
  GraphicsMessageObserver previous_ = nullptr;
};
