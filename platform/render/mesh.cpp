/*
 * Holds triangle meshes and their boxes, and turns OBJ text into a mesh. loadAsset reads a file
 * and hands its text to parseObj, which splits it into lines and words, collects positions,
 * colours, texture coordinates and normals, and copies them into fresh vertices as faces arrive.
 * Faces refer back to those lists by index, so a value must stand before the face that uses it.
 * Code that edits the arrays directly must call markModified afterwards, since the bounds are
 * stored and the version number is what announces a change.
 */
#include "platform/render/mesh.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string_view>
#include <unordered_map>

namespace oto {

void Bounds::Encapsulate(const Vector3& p) {
    // Both corners are worked out before *this is overwritten, because min() and max() derive from
    // center and extents. A box of extents 1 around the origin that takes in (3, 0, 0) spans x
    // from -1 to 3, so center.x becomes 1 and extents.x 2.
    Vector3 lo = glm::min(min(), p), hi = glm::max(max(), p);
    *this = fromMinMax(lo, hi);
}

void Bounds::Encapsulate(const Bounds& b) {
    Vector3 lo = glm::min(min(), b.min()), hi = glm::max(max(), b.max());
    *this = fromMinMax(lo, hi);
}

// Points exactly on a face count as inside.
bool Bounds::Contains(const Vector3& p) const {
    Vector3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

Bounds Bounds::transformed(const Matrix4x4& m) const {
    // The world box of a rotated box: each world extent is the sum of the absolute projections.
    Bounds out;
    // The 1 in w makes the matrix's translation apply to the centre; the extents below use only
    // its rotation and scale.
    out.center = Vector3(m * Vector4(center, 1.0f));
    // glm indexes a matrix as [column][row], so m[0][row] is what local x adds to this world axis.
    // Without the absolute values, negative entries would cancel others out. A quarter turn about
    // Y takes extents (1, 2, 3) to (3, 2, 1).
    for (int row = 0; row < 3; ++row) {
        out.extents[row] = std::abs(m[0][row]) * extents.x + std::abs(m[1][row]) * extents.y +
                           std::abs(m[2][row]) * extents.z;
    }
    return out;
}

Mesh::Mesh(const Mesh& other) {
    *this = other;
}

Mesh& Mesh::operator=(const Mesh& other) {
    // Assigning a mesh to itself changes no geometry, so the GPU data and the version are kept.
    if (this == &other)
        return *this;
    name = other.name;
    vertices = other.vertices;
    normals = other.normals;
    uv = other.uv;
    colors = other.colors;
    submeshes = other.submeshes;
    source = other.source;
    m_bounds = other.m_bounds;
    // The GPU data belongs to the geometry just replaced, and its unique_ptr cannot be shared with
    // the other mesh.
    gpu.reset();
    // The version counts on from this mesh's own number. Taking the other's could repeat a number
    // already seen here, and the change would go unnoticed.
    ++m_version;
    return *this;
}

const std::vector<uint32_t>& Mesh::GetTriangles(int submesh) const {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<uint32_t> none;
    return submesh >= 0 && submesh < subMeshCount() ? submeshes[size_t(submesh)] : none;
}

void Mesh::SetTriangles(std::vector<uint32_t> tris, int submesh) {
    if (submesh < 0)
        return;
    // Growing can leave empty submeshes in between: index 3 on a mesh with one submesh adds 1 and
    // 2 as empty lists.
    if (submesh >= subMeshCount())
        submeshes.resize(size_t(submesh) + 1);
    submeshes[size_t(submesh)] = std::move(tris);
    markModified();
}

std::vector<uint32_t> Mesh::triangles() const {
    std::vector<uint32_t> all;
    all.reserve(triangleCount() * 3);
    for (const auto& s : submeshes)
        all.insert(all.end(), s.begin(), s.end());
    return all;
}

size_t Mesh::triangleCount() const {
    size_t n = 0;
    // The division is done per submesh, so leftover indices are dropped in each list and never add
    // up across lists: sizes 7 and 5 give 2 + 1 triangles.
    for (const auto& s : submeshes)
        n += s.size() / 3;
    return n;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        m_bounds = {};
        return;
    }
    // Starting from the first vertex rather than zero keeps the origin out of the box unless the
    // mesh reaches it.
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    m_bounds = Bounds::fromMinMax(lo, hi);
}

// The cross product is left unnormalised while summing: its length is twice the triangle's area,
// which gives the weighting. Smoothing happens only across shared indices, so a mesh from
// parseObj, whose polygons share no vertices, is not smoothed from one polygon to the next.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0));
    for (const auto& s : submeshes) {
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            uint32_t a = s[i], b = s[i + 1], c = s[i + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size())
                continue;
            // Clockwise corners in a left-handed frame: (b - a) x (c - a) points out of the face.
            Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    }
    for (Vector3& n : normals) {
        float len = glm::length(n);
        // Vertices used by no triangle, or only by ones without area, have a sum near zero; they
        // get straight up instead of a division by zero.
        n = len > 1e-12f ? n / len : Vector3(0, 1, 0);
    }
    // Positions did not move, so the bounds still hold and only the version rises.
    ++m_version;
}

void Mesh::markModified() {
    RecalculateBounds();
    ++m_version;
}

// Reports the first problem found and stops. Array sizes are checked before indices and
// coordinates.
std::string Mesh::validate() const {
    size_t n = vertices.size();
    auto count = [n](const char* what, size_t have) {
        return std::string(what) + ": " + std::to_string(have) + " for " + std::to_string(n) + " vertices";
    };
    if (!normals.empty() && normals.size() != n)
        return count("normals", normals.size());
    if (!uv.empty() && uv.size() != n)
        return count("uv", uv.size());
    if (!colors.empty() && colors.size() != n)
        return count("colors", colors.size());
    for (size_t s = 0; s < submeshes.size(); ++s) {
        if (submeshes[s].size() % 3 != 0)
            return "submesh " + std::to_string(s) + ": index count is not a multiple of 3";
        for (uint32_t i : submeshes[s])
            if (i >= n)
                return "submesh " + std::to_string(s) + ": index " + std::to_string(i) + " past the " +
                       std::to_string(n) + " vertices";
    }
    for (const Vector3& v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return "a vertex is not a finite number";
    return {};
}

std::shared_ptr<Mesh> Mesh::loadAsset(const std::string& fullPath, std::string& error) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        error = "cannot open " + fullPath;
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path becomes
    // the name.
    std::string name = fullPath.substr(fullPath.find_last_of('/') + 1);
    std::shared_ptr<Mesh> mesh = parseObj(ss.str(), name, error);
    if (!mesh)
        error = fullPath + ": " + error;
    return mesh;
}

namespace {

// The whitespace-separated words of one line, as views into it.
void splitWords(std::string_view line, std::vector<std::string_view>& out) {
    // The caller's vector is reused from line to line; its views are valid only while the text
    // behind the line lives.
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
}

// A finite number, the whole word ("+1" and "1e-3" too).
bool parseFloat(std::string_view word, float& out) {
    // std::from_chars does not accept a leading plus sign.
    if (!word.empty() && word[0] == '+')
        word.remove_prefix(1);
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    // The end check turns down words such as "1.5x"; isfinite turns down "inf" and "nan", which
    // from_chars accepts.
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

// `count` numbers from words[first...].
bool parseFloats(const std::vector<std::string_view>& words, size_t first, float* out, int count) {
    for (int i = 0; i < count; ++i)
        if (first + size_t(i) >= words.size() || !parseFloat(words[first + size_t(i)], out[i]))
            return false;
    return true;
}

// One face corner "v", "v/t", "v//n" or "v/t/n" into 0-based indices (-1 when absent).
bool parseCorner(std::string_view token, size_t counts[3], int out[3]) {
    out[0] = out[1] = out[2] = -1;
    size_t start = 0;
    for (int part = 0; part < 3 && start <= token.size(); ++part) {
        size_t end = token.find('/', start);
        if (end == std::string::npos)
            end = token.size();
        if (end > start) {
            long value = 0;
            auto [p, ec] = std::from_chars(token.data() + start, token.data() + end, value);
            // Zero is refused because file indices start at 1.
            if (ec != std::errc() || p != token.data() + end || value == 0)
                return false;
            // Negative indices count back from the latest entry read. With 8 positions, both "8"
            // and "-1" give 7, "-8" gives 0, and "-9" gives -1, which is refused below.
            long index = value > 0 ? value - 1 : long(counts[part]) + value;
            if (index < 0 || size_t(index) >= counts[part])
                return false;
            out[part] = int(index);
        } else if (part == 0) {
            // Texture and normal parts may be empty, but the position may not.
            return false;
        }
        if (end == token.size())
            break;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::parseObj(const std::string& text, const std::string& name, std::string& error) {
    std::vector<Vector3> positions, normalsIn;
    std::vector<Color> colorsIn;
    std::vector<Vector2> uvs;
    bool anyColor = false;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    std::unordered_map<std::string, size_t> materialIndex;
    size_t current = 0;

    std::string_view rest(text);
    std::vector<std::string_view> words;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNo) + ": " + what;
        return nullptr;
    };
    while (!rest.empty()) {
        size_t eol = rest.find('\n');
        std::string_view line = rest.substr(0, eol);
        // A last line without a newline takes all that remains, which ends the loop.
        rest.remove_prefix(eol == std::string_view::npos ? rest.size() : eol + 1);
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        splitWords(line, words);
        if (words.empty() || words[0][0] == '#')
            continue;
        const std::string_view tag = words[0];
        if (tag == "v") {
            float p[3], c[3] = {1, 1, 1};
            if (!parseFloats(words, 1, p, 3))
                return fail("a position needs three numbers");
            if (words.size() > 4 && parseFloat(words[4], c[0])) {
                if (!parseFloats(words, 5, c + 1, 2))
                    return fail("a vertex colour needs three numbers");
                anyColor = true;
            }
            positions.emplace_back(p[0], p[1], p[2]);
            // A colour is stored for every position, white if none was given, so one index serves
            // both lists.
            colorsIn.emplace_back(c[0], c[1], c[2], 1.0f);
        } else if (tag == "vt") {
            float t[2];
            if (!parseFloats(words, 1, t, 2))
                return fail("a texture coordinate needs two numbers");
            uvs.emplace_back(t[0], t[1]);
        } else if (tag == "vn") {
            float n[3];
            if (!parseFloats(words, 1, n, 3))
                return fail("a normal needs three numbers");
            normalsIn.push_back(glm::normalize(Vector3(n[0], n[1], n[2])));
        } else if (tag == "usemtl") {
            std::string m = words.size() > 1 ? std::string(words[1]) : std::string();
            // A known name keeps its number; a new one gets the count of names so far. "road",
            // "glass", "road" selects 0, 1, 0.
            current = materialIndex.emplace(m, materialIndex.size()).first->second;
        } else if (tag == "f") {
            std::vector<std::array<int, 3>> corners;
            // Counts as of this line, so relative indices are measured from here.
            size_t counts[3] = {positions.size(), uvs.size(), normalsIn.size()};
            for (size_t w = 1; w < words.size(); ++w) {
                int c[3];
                if (!parseCorner(words[w], counts, c))
                    return fail("bad face corner \"" + std::string(words[w]) + "\"");
                corners.push_back({c[0], c[1], c[2]});
            }
            if (corners.size() < 3)
                return fail("a face needs at least three corners");
            // Faces before the first usemtl make submesh 0 of their own.
            if (materialIndex.empty())
                materialIndex.emplace("", 0);
            // The list grows only when a face arrives. A name without faces leaves an empty
            // submesh if a later name has some, which keeps the later numbers in place.
            if (mesh->submeshes.size() <= current)
                mesh->submeshes.resize(current + 1);
            // Every corner becomes its own vertex: simple, and flat faces need split vertices anyway.
            uint32_t base = uint32_t(mesh->vertices.size());
            bool haveNormals = true;
            for (const auto& c : corners) {
                mesh->vertices.push_back(positions[size_t(c[0])]);
                mesh->colors.push_back(colorsIn[size_t(c[0])]);
                mesh->uv.push_back(c[1] >= 0 ? uvs[size_t(c[1])] : Vector2(0));
                mesh->normals.push_back(c[2] >= 0 ? normalsIn[size_t(c[2])] : Vector3(0));
                haveNormals = haveNormals && c[2] >= 0;
            }
            // One corner without a normal is enough to give the whole polygon its flat normal.
            if (!haveNormals) {
                Vector3 n(0);
                // Summing over the whole fan keeps the normal usable when some of its triangles
                // have no area.
                for (size_t i = 1; i + 1 < corners.size(); ++i)
                    n += glm::cross(mesh->vertices[base + i] - mesh->vertices[base],
                                    mesh->vertices[base + i + 1] - mesh->vertices[base]);
                float len = glm::length(n);
                n = len > 1e-12f ? n / len : Vector3(0, 1, 0);
                for (size_t i = 0; i < corners.size(); ++i)
                    mesh->normals[base + i] = n;
            }
            auto& tris = mesh->submeshes[current];
            // A polygon of n corners gives n - 2 triangles around its first corner: a quad becomes
            // (0, 1, 2) and (0, 2, 3), in the file's winding.
            for (uint32_t i = 1; i + 1 < corners.size(); ++i) {
                tris.push_back(base);
                tris.push_back(base + i);
                tris.push_back(base + i + 1);
            }
        }
        // o, g, s, mtllib and anything else: not needed for drawing.
    }
    if (mesh->vertices.empty()) {
        error = "no faces";
        return nullptr;
    }
    // White was filled in for every corner; an empty array means the same.
    if (!anyColor)
        mesh->colors.clear();
    mesh->markModified();
    return mesh;
}

}  // namespace oto
