// The NOPO reader on whole files: trace printouts, user arrays and the geometry table passed
// over, truncated and corrupted files, buffered reading of large files.
#include "zelgrid_fixture.h"

#include "support/nopo_meshes.h"

#include "zelgrid/byte_source.h"
#include "zelgrid/nopo_reader.h"

#include <random>

namespace {

using namespace zelgrid_test;
using mexhost::values;
using nopo::Element;
using nopo::Mesh;

using nopo::rich_mesh;

TEST(ZelgridReader, TracePrintsEverySectionInReadingOrder) {
  ScratchFolder folder;
  // The expected text is compared as a whole, so a changed, missing or reordered trace line fails
  // the test.
  auto r = import(folder.put("rich", rich_mesh()), "2D", 2, "v");
  ASSERT_FALSE(r.failed) << r.error;
  std::string expected = "Reading nopo-file...\n"
                         "Offset de depart = 24\n"
                         "titre = TEST MESH\n"
                         "date = 21/12/26\n"
                         "nomcre = NOPO WRITER\n"
                         "typesd = NOPO\n"
                         "niveau = 1\n"
                         "etat = 0\n"
                         "ntacm = 5\n"
                         "Don't know what to do with table NOP1 : ignored.\n";
  // Name, address, number of words and type, as printed. Addresses count words from 1, so with two
  // words each the arrays start at 1, 3, 5, 7 and 9.
  const char* arrays[5][4] = {{"INTS", "1", "2", "1"},
                              {"REAL", "3", "2", "2"},
                              {"TEXT", "5", "2", "4"},
                              {"DBLE", "7", "2", "5"},
                              {"OTHR", "9", "2", "3"}};
  const char* comments[5] = {"some ints", "reals", "text", "", "no data"};
  for (int k = 0; k < 5; ++k)
    expected += "-->Lecture de la description du tableau " + std::to_string(k) +
                "\n---->Nom du tableau : " + arrays[k][0] +
                "\n---->Adresse dans le super tableau : " + arrays[k][1] +
                "\n---->Nombre de mots du tableau : " + arrays[k][2] +
                "\n---->Type du tableau : " + arrays[k][3] +
                "\n---->Commentaire du tableau : " + comments[k] + "\n";
  // Both words of DBLE form one 8-byte real, so a single number is printed, where INTS and REAL
  // print two. Type 3 prints no values, just an empty line.
  expected += "-->Les donnees du tableau 0\n7 -8 \n"
              "-->Les donnees du tableau 1\n1.500000 -2.250000 \n"
              "-->Les donnees du tableau 2\nhello\n"
              "-->Les donnees du tableau 3\n0.125000 \n"
              "-->Les donnees du tableau 4\n\n";
  const char* names[27] = {"ndim", "ndsr",   "ndsd",  "ncopnp", "ne",    "nepo",  "nseg",
                           "ntri", "nqua",   "ntet",  "npen",   "nhex",  "nsup",  "nef",
                           "noe",  "n1",     "iset",  "iseq",   "isete", "isepe", "isehe",
                           "np",   "ntycoo", "lpgdn", "nbegm",  "lnop5", "ntacoo"};
  // The counters are printed as the file stores them: ntri is 0 although the mesh has a triangle,
  // and the import still succeeds, so that one is not checked against the elements.
  const int counts[27] = {2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                          3, 0, 0, 0, 0, 0, 0, 3, 0, 0, 2, 0, 1};
  for (int k = 0; k < 27; ++k)
    expected += std::string(names[k]) + " = " + std::to_string(counts[k]) + "\n";
  // nmae = 4 counts ining itself and its three references. The kind is chosen right after each
  // element is read, which puts the FEM line before "Reading finished.". In Elm 0 the codes 116,
  // 51, 112 spell t3p.
  expected += "Coordonnees des sommets :\n"
              "sommet 0 : 0.000000 0.000000 \n"
              "sommet 1 : 1.000000 0.000000 \n"
              "sommet 2 : 0.000000 1.000000 \n"
              "Les elements :\n"
              "Element 0 :\n"
              "   ncge = 3\n"
              "   nmae = 4\n"
              "   ndsde = 1\n"
              "   nno = 3\n"
              "      nono = 1 2 3 \n"
              "   npo = 3\n"
              "      nopo = 1 2 3 \n"
              "   ining = 3\n"
              "      ref = 4 5 6 \n"
              "FEM for element 0 : t3p\n"
              "Reading finished.\n"
              "Exporting Node and Model Description matrices...\n"
              "Noeud 0 : 0.000000 0.000000 \n"
              "Noeud 1 : 1.000000 0.000000 \n"
              "Noeud 2 : 0.000000 1.000000 \n"
              "Node 0 : 1.000000 0.000000 0.000000 4.000000 0.000000 0.000000 0.000000 \n"
              "Node 1 : 2.000000 0.000000 0.000000 5.000000 1.000000 0.000000 0.000000 \n"
              "Node 2 : 3.000000 0.000000 0.000000 6.000000 0.000000 1.000000 0.000000 \n"
              "Elm 0 : -1.000000 116.000000 51.000000 112.000000 0.000000 0.000000 \n"
              "Elm 1 : 1.000000 2.000000 3.000000 1.000000 0.000000 0.000000 \n"
              "Exporting finished.\n";
  EXPECT_EQ(r.printed, expected);
  // The notice about NOP1 is part of the printed text, the one about NOP3 is a warning.
  EXPECT_EQ(r.warnings,
            std::vector<std::string>{"Don't know what to do with table NOP3 : ignored."});
}

TEST(ZelgridReader, UserArraysAndGeometryTableArePassedOver) {
  ScratchFolder folder;
  // The same mesh without the two optional sections gives the outputs the full files must match.
  Mesh plain = rich_mesh();
  plain.user_arrays.clear();
  plain.geometry.clear();
  auto expected = import(folder.put("plain", plain), "2D");
  ASSERT_FALSE(expected.failed) << expected.error;
  EXPECT_EQ(expected.printed, "");
  EXPECT_TRUE(expected.warnings.empty());

  for (bool big : {false, true}) {
    Mesh m = rich_mesh();
    m.big_endian = big;
    auto r = import(folder.put("rich", m), "2D");
    ASSERT_FALSE(r.failed) << r.error;
    // This line is printed even without the "v" option.
    EXPECT_EQ(r.printed, "Don't know what to do with table NOP1 : ignored.\n");
    EXPECT_EQ(r.warnings.size(), 1u);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(values(r.out(k)), values(expected.out(k))) << k;
  }
}

TEST(ZelgridReader, EveryPrefixOfAFileFailsCleanlyOrReadsTheWholeMesh) {
  ScratchFolder folder;
  for (bool big : {false, true}) {
    Mesh m = rich_mesh();
    m.big_endian = big;
    const std::vector<std::uint8_t> bytes = nopo::write(m);
    auto whole = import(folder.put("whole", bytes), "2D");
    ASSERT_FALSE(whole.failed) << whole.error;
    // The count includes the entries "." and ".." and the descriptor opendir itself uses. They are
    // the same in both calls, so comparing the two numbers is still exact.
    const int descriptors = open_descriptors();
    // Taken while the outputs of whole are alive; they stay alive until the comparison after the
    // loop, so they cancel out.
    const std::size_t blocks = mexhost::live_blocks();
    // Starts with the empty file and stops one byte short of the full one, so each cut inside a
    // word, a record or a length is tried.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
      const std::string base = folder.put("prefix", {bytes.begin(), bytes.begin() + length});
      auto r = import(base, "2D", 4, "v");
      ASSERT_FALSE(r.escaped) << length;
      // The closing length word of the element table is never read.
      if (length >= bytes.size() - 4) {
        ASSERT_FALSE(r.failed) << length << ": " << r.error;
        for (int k = 0; k < 4; ++k) EXPECT_EQ(values(r.out(k)), values(whole.out(k)));
        continue;
      }
      ASSERT_TRUE(r.failed) << length;
      // Either a read runs past the end or a count is found not to fit what is left.
      const std::string size = std::to_string(length);
      // rfind from position 0 finds the text at the very start or not at all, so this checks that
      // the message begins with the file name.
      EXPECT_EQ(r.error.rfind(base + ".nopo: ", 0), 0u) << r.error;
      EXPECT_TRUE(r.error.find("the file ends at byte " + size + ",") != std::string::npos ||
                  r.error.find("and the file has " + size + ".") != std::string::npos)
          << r.error;
    }
    EXPECT_EQ(open_descriptors(), descriptors);
    EXPECT_EQ(mexhost::live_blocks(), blocks);
  }
}

TEST(ZelgridReader, CorruptedBytesNeverBreakTheCall) {
  ScratchFolder folder;
  Mesh m = rich_mesh();
  // With a second element, damage to the first one's counts also shifts where the next one is
  // read.
  m.elements.push_back(m.elements[0]);
  const std::vector<std::uint8_t> bytes = nopo::write(m);
  const std::size_t blocks = mexhost::live_blocks();
  const int descriptors = open_descriptors();
  std::size_t failures = 0, successes = 0;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    // In the top byte of a word, 0x7f turns a count into more than two billion and 0x80 or 0xff
    // makes it negative; 0x00 clears bytes that mattered. A failed import is a fine answer to
    // these, an escaped exception is not.
    for (std::uint8_t value : {0x00, 0x7f, 0x80, 0xff}) {
      std::vector<std::uint8_t> spoiled = bytes;
      spoiled[at] = value;
      const std::string base = folder.put("spoiled", spoiled);
      auto r = import(base, "2D");
      ASSERT_FALSE(r.escaped) << at << ": " << r.error;
      if (r.failed) {
        ++failures;
        continue;
      }
      ++successes;
      ASSERT_EQ(r.outputs.size(), 4u);
      // Whatever numbers a damaged file yields, the outputs keep their shape: seven node columns,
      // and one edge row and one face row for each row of Elt.
      EXPECT_EQ(mxGetN(r.out(0)), 7);
      EXPECT_EQ(mxGetM(r.out(1)), mxGetM(r.out(2)));
      EXPECT_EQ(mxGetM(r.out(1)), mxGetM(r.out(3)));
    }
  }
  // Both outcomes must occur, or the loop would prove nothing about one of them.
  EXPECT_GT(failures, 0u);
  EXPECT_GT(successes, 0u); // bytes of titles, comments and coordinates change nothing vital
  EXPECT_EQ(mexhost::live_blocks(), blocks);
  EXPECT_EQ(open_descriptors(), descriptors);
}

// A structured grid of nx x ny quadrilaterals split into triangles, nodes equal to points.
Mesh triangle_grid(int nx, int ny) {
  // Points are stored row by row with x running fastest, the order that id below relies on.
  Mesh m;
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i) {
      m.coords.push_back(static_cast<float>(i));
      m.coords.push_back(static_cast<float>(j));
    }
  // Numbers start at 1. With nx = 300 a row has 301 points, so id(0, 0) is 1 and id(0, 1) is 302.
  auto id = [&](int i, int j) { return j * (nx + 1) + i + 1; };
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      Element a, b;
      // Both triangles share the diagonal from (i, j) to (i + 1, j + 1): a lies below it, b above.
      // The references vary with the cell, so data read from a wrong place differs.
      a.nodes = {id(i, j), id(i + 1, j), id(i + 1, j + 1)};
      b.nodes = {id(i, j), id(i + 1, j + 1), id(i, j + 1)};
      a.ining = b.ining = 3;
      a.refs = {i, j, i + j};
      b.refs = {j, i, i * j};
      m.elements.push_back(a);
      m.elements.push_back(b);
    }
  return m;
}

TEST(ZelgridReader, FilesLargerThanTheReadBufferReadLikeMemory) {
  const std::vector<std::uint8_t> bytes = nopo::write(triangle_grid(300, 150));
  // The file must exceed 3 MB, or it might fit in the buffer and the test would not reach the
  // refills.
  ASSERT_GT(bytes.size(), 3u << 20);
  ScratchFolder folder;
  const std::string path = folder.put("grid", bytes) + ".nopo";

  // Calls the reader in the order of the sections in the file, since each step starts where the
  // last one stopped. With ntacm = 0 there are no user arrays to pass between the state and the
  // counts.
  auto read_all = [](zelgrid::ByteSource& source) {
    zelgrid::NopoReader reader(source, "grid.nopo");
    reader.read_identification();
    const zelgrid::HeaderState state = reader.read_state();
    EXPECT_EQ(state.ntacm, 0);
    const zelgrid::Counts counts = reader.read_counts();
    reader.skip_geometry(counts);
    std::vector<float> points = reader.read_points(counts);
    zelgrid::ElementList elements;
    reader.begin_elements(counts, elements);
    // Each call adds one element to the shared list, so the number of calls has to equal ne.
    for (int e = 0; e < counts.ne(); ++e) reader.read_element(elements);
    reader.end_elements(elements);
    return std::make_pair(points, elements);
  };
  zelgrid::ByteSource file(path);
  ASSERT_TRUE(file.is_open());
  zelgrid::ByteSource memory(bytes.data(), bytes.size());
  const auto from_file = read_all(file);
  const auto from_memory = read_all(memory);
  EXPECT_EQ(from_file.first, from_memory.first);
  EXPECT_EQ(from_file.second.nodes, from_memory.second.nodes);
  EXPECT_EQ(from_file.second.refs, from_memory.second.refs);
  ASSERT_EQ(from_file.second.size(), 2 * 300 * 150);
  // The last triangle is b of cell (299, 149), ending in id(299, 150) = 150 * 301 + 300 = 45450.
  EXPECT_EQ(from_file.second.nodes.back(), 150 * 301 + 300); // top left corner of the last cell
  EXPECT_EQ(from_file.first.back(), 150.0f);
  EXPECT_EQ(file.remaining(), 4u); // the closing length word of the element table
}

TEST(ZelgridReader, GeometryTablesLargerThanTheReadBufferAreSteppedOver) {
  ScratchFolder folder;
  Mesh m = rich_mesh();
  auto expected = import(folder.put("small", m), "2D");
  ASSERT_FALSE(expected.failed) << expected.error;
  m.geometry.assign(600000, 3); // 2.4 MB, past what one buffer holds
  const std::string base = folder.put("large", m);
  auto r = import(base, "2D");
  ASSERT_FALSE(r.failed) << r.error;
  for (int k = 0; k < 4; ++k) EXPECT_EQ(values(r.out(k)), values(expected.out(k)));

  // Cut inside the geometry table, the file ends where the table says it goes on.
  std::vector<std::uint8_t> bytes = nopo::write(m);
  // The geometry table makes up nearly all of the file, so half its length falls inside that
  // table.
  bytes.resize(bytes.size() / 2);
  r = import(folder.put("cut", bytes), "2D");
  ASSERT_TRUE(r.failed);
  // The message gives the true length of the cut file and the table being read, not the position
  // the table would have reached.
  EXPECT_NE(r.error.find("the file ends at byte " + std::to_string(bytes.size()) + ", in NOP3"),
            std::string::npos)
      << r.error;
}

TEST(ZelgridReader, AFolderIsNoMeshFile) {
  ScratchFolder folder;
  // The empty file serves to obtain a path inside the scratch folder, from which the name of the
  // directory is built.
  const std::string base = folder.put("x", std::vector<std::uint8_t>{});
  const std::string dir = base + "_dir";
  ASSERT_EQ(mkdir((dir + ".nopo").c_str(), 0700), 0);
  auto r = import(dir, "2D");
  // Removed before the checks, because the scratch folder deletes just the files it wrote and
  // rmdir fails on a folder that is not empty.
  rmdir((dir + ".nopo").c_str());
  EXPECT_TRUE(r.failed);
  // Linux lets a directory be opened for reading, so a successful open does not prove that there
  // is a file. The folder must be reported like a missing file, not as one that ends too early.
  EXPECT_EQ(r.error, dir + ".nopo: No such file.");
}

} // namespace
