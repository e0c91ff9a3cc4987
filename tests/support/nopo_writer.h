// Writes NOPO mesh files of given content for tests, fuzz seeds and benchmarks: every record
// framed by its length words, numeric fields in either byte order, optional user arrays (NOP1)
// of every type and an optional geometry record (NOP3).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace nopo {

struct UserArray {
  std::string name = "TAB";
  std::int32_t address = 0;
  std::int32_t type = 1; // 1 ints, 2 reals, 4 text, 5 doubles; other types carry no data
  std::string comment;
  std::vector<std::int32_t> ints;
  std::vector<float> reals;
  std::string text;
  std::vector<double> doubles;
  std::int32_t words = -1;              // stored word count; -1 derives it from the data
  std::vector<std::uint8_t> other_data; // data bytes of an array of another type
};

inline UserArray user_array(const std::string& name, std::int32_t address, std::int32_t type,
                            const std::string& comment) {
  UserArray a;
  a.name = name;
  a.address = address;
  a.type = type;
  a.comment = comment;
  return a;
}

struct Element {
  std::int32_t ncge = 3;
  std::int32_t ndsde = 1;
  std::vector<std::int32_t> nodes;
  std::vector<std::int32_t> points; // written only when nodes and points are separate
  std::int32_t ining = 0;           // written when nmae > 0
  std::vector<std::int32_t> refs;
  std::int32_t nmae = -1;  // -1: 0 without references, else 1 + the reference count
  bool with_ining = false; // nmae = 1: ining and no reference numbers
};

// Index of each NOP2 count.
enum Count {
  ndim,
  ndsr,
  ndsd,
  ncopnp,
  ne,
  nepo,
  nseg,
  ntri,
  nqua,
  ntet,
  npen,
  nhex,
  nsup,
  nef,
  noe,
  n1,
  iset,
  iseq,
  isete,
  isepe,
  isehe,
  np,
  ntycoo,
  lpgdn,
  nbegm,
  lnop5,
  ntacoo,
  count_total
};

struct Mesh {
  bool big_endian = false;
  std::vector<std::uint8_t> first_record = std::vector<std::uint8_t>(24, 0);
  std::int32_t first_word = -1; // -1: the first record's length
  std::string titre = "TEST MESH", date = "21/12/26", nomcre = "NOPO WRITER", typesd = "NOPO";
  std::int32_t niveau = 1, etat = 0;
  std::vector<UserArray> user_arrays;
  std::int32_t ntacm = -1; // stored array count; -1 for the number of user arrays
  std::array<std::int32_t, count_total> counts{};
  std::vector<std::int32_t> geometry; // NOP3 words; nbegm is their count unless set
  std::vector<float> coords;          // np x ndim stored values (before conversion)
  std::vector<Element> elements;
  // Counts filled from the content when left at -1: ne, np, noe, nbegm.
  bool derive_counts = true;

  Mesh() {
    counts[ndim] = 2;
    counts[ncopnp] = 1;
    counts[ntacoo] = 1;
    counts[ne] = counts[np] = counts[noe] = counts[nbegm] = -1;
  }
};

class Writer {
public:
  explicit Writer(bool big_endian) : big_(big_endian) {}
  std::vector<std::uint8_t> bytes;

  void word(std::uint32_t w) {
    if (big_) w = __builtin_bswap32(w);
    append(&w, 4);
  }
  void integer(std::int32_t v) {
    std::uint32_t w;
    std::memcpy(&w, &v, 4);
    word(w);
  }
  void real(float v) {
    std::uint32_t w;
    std::memcpy(&w, &v, 4);
    word(w);
  }
  void real8(double v) {
    std::uint64_t w;
    std::memcpy(&w, &v, 8);
    if (big_) w = __builtin_bswap64(w);
    append(&w, 8);
  }
  void text(const std::string& s, std::size_t width) {
    std::string padded = s.substr(0, width);
    padded.resize(width, ' ');
    append(padded.data(), width);
  }
  void raw(const std::vector<std::uint8_t>& b) { append(b.data(), b.size()); }
  // Opens a record: its length word (patched by end_record) and its leading word.
  std::size_t begin_record() {
    const std::size_t at = bytes.size();
    word(0);
    word(0);
    return at;
  }
  void end_record(std::size_t at) {
    const std::uint32_t length = static_cast<std::uint32_t>(bytes.size() - at - 4);
    word(length);
    std::uint32_t w = big_ ? __builtin_bswap32(length) : length;
    std::memcpy(&bytes[at], &w, 4);
  }

private:
  void append(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n);
  }
  bool big_;
};

inline std::int32_t element_nmae(const Element& e) {
  if (e.nmae != -1) return e.nmae;
  if (!e.refs.empty()) return static_cast<std::int32_t>(e.refs.size()) + 1;
  return e.with_ining ? 1 : 0;
}

inline std::int32_t array_words(const UserArray& a) {
  if (a.words != -1) return a.words;
  switch (a.type) {
  case 1:
    return static_cast<std::int32_t>(a.ints.size());
  case 2:
    return static_cast<std::int32_t>(a.reals.size());
  case 4:
    return static_cast<std::int32_t>((a.text.size() + 3) / 4);
  case 5:
    return static_cast<std::int32_t>(2 * a.doubles.size());
  default:
    return static_cast<std::int32_t>(a.other_data.size() / 4);
  }
}

// NOP2 counts with ne, np, noe and nbegm derived from the content where asked.
inline std::array<std::int32_t, count_total> final_counts(const Mesh& m) {
  auto c = m.counts;
  if (!m.derive_counts) return c;
  if (c[ne] == -1) c[ne] = static_cast<std::int32_t>(m.elements.size());
  if (c[np] == -1) c[np] = static_cast<std::int32_t>(m.coords.size() / (c[ndim] > 0 ? c[ndim] : 1));
  if (c[nbegm] == -1) c[nbegm] = static_cast<std::int32_t>(m.geometry.size());
  if (c[noe] == -1) {
    std::int32_t largest = c[ncopnp] != 0 ? c[np] : 0;
    if (c[ncopnp] == 0)
      for (const Element& e : m.elements)
        for (std::int32_t n : e.nodes) largest = std::max(largest, n);
    c[noe] = largest;
  }
  return c;
}

inline std::vector<std::uint8_t> write(const Mesh& m) {
  Writer w(m.big_endian);
  const auto c = final_counts(m);
  // First record.
  const std::int32_t first =
      m.first_word != -1 ? m.first_word : static_cast<std::int32_t>(m.first_record.size());
  w.integer(first);
  w.raw(m.first_record);
  w.integer(first);
  // NOP0.
  std::size_t r = w.begin_record();
  w.text(m.titre, 80);
  w.text(m.date, 8);
  w.text(m.nomcre, 24);
  w.text(m.typesd, 4);
  w.integer(m.niveau);
  w.integer(m.etat);
  w.integer(m.ntacm >= 0 ? m.ntacm : static_cast<std::int32_t>(m.user_arrays.size()));
  w.end_record(r);
  // NOP1: a descriptor record, then one record per array.
  if (!m.user_arrays.empty()) {
    r = w.begin_record();
    for (const UserArray& a : m.user_arrays) {
      w.text(a.name, 4);
      w.integer(a.address);
      w.integer(array_words(a));
      w.integer(a.type);
      w.text(a.comment, 72);
    }
    w.end_record(r);
    for (const UserArray& a : m.user_arrays) {
      r = w.begin_record();
      switch (a.type) {
      case 1:
        for (std::int32_t v : a.ints) w.integer(v);
        break;
      case 2:
        for (float v : a.reals) w.real(v);
        break;
      case 4:
        w.text(a.text, 4 * ((a.text.size() + 3) / 4));
        break;
      case 5:
        for (double v : a.doubles) w.real8(v);
        break;
      default:
        w.raw(a.other_data);
        break;
      }
      w.end_record(r);
    }
  }
  // NOP2.
  r = w.begin_record();
  for (std::int32_t v : c) w.integer(v);
  w.end_record(r);
  // NOP3.
  if (c[nbegm] != 0) {
    r = w.begin_record();
    for (std::int32_t v : m.geometry) w.integer(v);
    w.end_record(r);
  }
  // NOP4.
  r = w.begin_record();
  for (float v : m.coords) w.real(v);
  w.end_record(r);
  // NOP5.
  r = w.begin_record();
  for (const Element& e : m.elements) {
    const std::int32_t nmae = element_nmae(e);
    w.integer(e.ncge);
    w.integer(nmae);
    w.integer(e.ndsde);
    w.integer(static_cast<std::int32_t>(e.nodes.size()));
    for (std::int32_t n : e.nodes) w.integer(n);
    if (c[ncopnp] == 0) {
      w.integer(static_cast<std::int32_t>(e.points.size()));
      for (std::int32_t p : e.points) w.integer(p);
    }
    if (nmae > 0) w.integer(e.ining);
    for (std::int32_t ref : e.refs) w.integer(ref);
  }
  w.end_record(r);
  return w.bytes;
}

inline bool save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

} // namespace nopo
