/*
 * Emulates global memory handles with a table keyed by each block's own address, under one mutex.
 * Alloc adds zero-filled blocks, Lock and Unlock keep a nesting count, and Free and Take remove
 * blocks. ReadClockLocalTime fills a SYSTEMTIME from the system clock in local time.
 */
#include "system/GlobalMemory.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <new>
#include <stdexcept>

namespace corvane {

HGLOBAL GlobalMemoryTable::Alloc(SIZE_T bytes) {
  auto block = std::make_unique<Block>();
  try {
    block->bytes.assign(bytes, '\0');
  } catch (const std::bad_alloc&) {
    return nullptr;
  } catch (const std::length_error&) {
    return nullptr;
  }
  // The handle is the Block's address, which stays put while the map rehashes because the map
  // holds only the unique_ptr.
  HGLOBAL handle = block.get();
  std::lock_guard lock(m_mutex);
  m_blocks.emplace(handle, std::move(block));
  return handle;
}

LPVOID GlobalMemoryTable::Lock(HGLOBAL memory) {
  std::lock_guard lock(m_mutex);
  auto it = memory ? m_blocks.find(memory) : m_blocks.end();
  // A block from Alloc(0) has no bytes to hand out, so locking it gives null and leaves its count
  // at zero.
  if (it == m_blocks.end() || it->second->bytes.empty()) return nullptr;
  ++it->second->locks;
  return it->second->bytes.data();
}

BOOL GlobalMemoryTable::Unlock(HGLOBAL memory) {
  std::lock_guard lock(m_mutex);
  auto it = memory ? m_blocks.find(memory) : m_blocks.end();
  if (it == m_blocks.end() || it->second->locks == 0) return FALSE;
  // After two Locks, the first Unlock leaves 1 and answers TRUE, and the second leaves 0 and
  // answers FALSE. A third finds 0 and answers FALSE without going below zero.
  return --it->second->locks > 0;
}

HGLOBAL GlobalMemoryTable::Free(HGLOBAL memory) {
  std::lock_guard lock(m_mutex);
  auto it = memory ? m_blocks.find(memory) : m_blocks.end();
  if (it == m_blocks.end()) return memory;
  m_blocks.erase(it);
  return nullptr;
}

std::optional<std::string> GlobalMemoryTable::Text(HGLOBAL memory) const {
  std::lock_guard lock(m_mutex);
  auto it = memory ? m_blocks.find(memory) : m_blocks.end();
  if (it == m_blocks.end()) return std::nullopt;
  const std::vector<char>& bytes = it->second->bytes;
  return std::string(bytes.begin(), std::find(bytes.begin(), bytes.end(), '\0'));
}

std::optional<std::string> GlobalMemoryTable::Take(HGLOBAL memory) {
  std::optional<std::string> text = Text(memory);
  if (text) {
    std::lock_guard lock(m_mutex);
    m_blocks.erase(memory);
  }
  return text;
}

std::size_t GlobalMemoryTable::Live() const {
  std::lock_guard lock(m_mutex);
  return m_blocks.size();
}

void ReadClockLocalTime(SYSTEMTIME& time) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
#if defined(_WIN32)
  // The platform's localtime keeps its result per thread.
  const std::tm* shared = std::localtime(&seconds);
  const bool ok = shared != nullptr;
  if (ok) local = *shared;
#else
  const bool ok = localtime_r(&seconds, &local) != nullptr;
#endif
  if (!ok) {
    // The fallback is the first of January 1970, with day of week 4, which is the Thursday that
    // date fell on.
    time = SYSTEMTIME{1970, 1, 4, 1, 0, 0, 0, 0};
    return;
  }
  // tm counts years from 1900 and months from 0, so tm_mon 0 becomes wMonth 1.
  time.wYear = static_cast<WORD>(local.tm_year + 1900);
  time.wMonth = static_cast<WORD>(local.tm_mon + 1);
  time.wDayOfWeek = static_cast<WORD>(local.tm_wday);
  time.wDay = static_cast<WORD>(local.tm_mday);
  time.wHour = static_cast<WORD>(local.tm_hour);
  time.wMinute = static_cast<WORD>(local.tm_min);
  time.wSecond = static_cast<WORD>(local.tm_sec);
  time.wMilliseconds = static_cast<WORD>(millis);
}

}  // namespace corvane
