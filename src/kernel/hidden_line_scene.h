// Inside the kernel bridge: the hidden-line scenes on OCCT shapes, with
// their results in index form (bodies, edges and faces by their number in
// each body's order), which the helper process sends back as they stand
// and the bridge then turns into edge and face handles.
#pragma once

#include <TopoDS_Shape.hxx>

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/hidden_lines.h"

namespace kernel {

struct HlrIndexStretch {
    int32_t body = 0;     // from 0, in input order
    int32_t edge = 0;     // the source edge, from 1 in the body's order; 0 for an outline
    int32_t face = 0;     // an outline's face, from 1 in the body's order; 0 none
    int32_t outline = 0;  // an outline's edge, from 1 in outlineEdges; 0 none
    int16_t visibility = 0;
    uint8_t smooth = 0;
    double startParam = 0, endParam = 0;
    double points[6] = {0, 0, 0, 0, 0, 0};
};

struct HlrIndexResult {
    std::vector<HlrIndexStretch> stretches;
    std::vector<TopoDS_Shape> outlineEdges;  // model space
    // Data-structure edges that could not be mapped to a source edge or face
    // (none is expected; kept for the checks).
    long unmapped = 0;
    long dataEdges = 0;
    size_t Bytes() const;
};

// Progress: a phase (1 update, 2 hiding, 3 reading the result) and the
// share done within it.
using HlrProgress = std::function<void(int phase, double done)>;

// The exact scene of the shapes (model space, one per body) seen from the
// eye towards the target. Throws OCCT's exceptions (callers bracket it).
void hlrExact(const std::vector<TopoDS_Shape>& shapes, const HiddenLineView& view, const HiddenLineOptions& options,
              HlrIndexResult& out, const HlrProgress& progress);

// The byte stream of a result and back; false for a damaged stream.
std::string hlrWriteResult(const HlrIndexResult& result);
bool hlrReadResult(const std::string& bytes, HlrIndexResult& out);

// The binary stream of a shape and back (BinTools); false on failure.
std::string hlrWriteShape(const TopoDS_Shape& shape);
bool hlrReadShape(const std::string& bytes, TopoDS_Shape& out);

// The shapes the helper keeps between jobs, by the hash of their stream, so
// that a body it holds already goes to it as its hash alone: at most
// kKeptShapes of them and kKeptBytes of their streams, the least recently
// used leaving first. The bridge keeps the same table without the shapes;
// both meet the jobs' shapes in the same order, so they agree on what the
// helper holds (the bridge empties its table whenever the helper ends or
// fails a job, and then sends every stream again).
class HlrKeptShapes {
public:
    static constexpr size_t kKeptShapes = 64;
    static constexpr size_t kKeptBytes = size_t(128) << 20;
    // The kept shape of the hash, now the most recent; null when not kept.
    const TopoDS_Shape* Find(uint64_t hash);
    // The same without making it the most recent.
    const TopoDS_Shape* Peek(uint64_t hash) const;
    // Keeps the shape of the hash, read from a stream of `bytes`.
    void Keep(uint64_t hash, const TopoDS_Shape& shape, size_t bytes);
    void Clear();
    size_t Count() const { return m_entries.size(); }

private:
    struct Entry {
        uint64_t hash;
        TopoDS_Shape shape;
        size_t bytes;
    };
    std::list<Entry> m_entries;  // most recent first
    std::unordered_map<uint64_t, std::list<Entry>::iterator> m_index;
    size_t m_bytes = 0;
};

// One shape of a job: its stream, or none when the helper keeps it (by
// its hash), or none for a body without a shape.
struct HlrJobShape {
    uint64_t hash = 0;
    bool kept = false;
    bool null = false;
    std::string stream;
};

// The scene's input as the helper reads it: view, options and the shapes;
// and back, the kept shapes found and the new ones kept in `kept` (nothing
// is kept from a job that cannot be read: false).
std::string hlrWriteJob(const HiddenLineView& view, const HiddenLineOptions& options,
                        const std::vector<HlrJobShape>& shapes);
bool hlrReadJob(const std::string& bytes, HiddenLineView& view, HiddenLineOptions& options,
                std::vector<TopoDS_Shape>& shapes, HlrKeptShapes& kept);

// The cache of results in index form, keyed by the bodies' streams, the
// view and the options.
struct CacheEntry {
    uint64_t key = 0;
    std::vector<uint64_t> bodies;
    HlrIndexResult result;
    bool exact = false;
    bool ownTest = false;
};
uint64_t hlrStreamHash(const std::string& stream);
uint64_t hlrKey(const std::vector<uint64_t>& bodies, const HiddenLineView& view, const HiddenLineOptions& options,
                bool exact);
// The entry of the key (now the most recent), or null.
const CacheEntry* hlrCacheFind(uint64_t key);
void hlrCachePut(uint64_t key, std::vector<uint64_t> bodies, const HlrIndexResult& result, bool exact, bool ownTest);
long hlrCacheEntries();
long hlrCacheBytes();
long hlrCacheHits();
// The model-space shapes of the bodies, their streams (when asked) and the
// hashes of the streams. A body unchanged since its last stream gets an
// empty stream: it is written when the helper needs it (hlrWriteShape).
void hlrInput(const std::vector<BODY*>& bodies, std::vector<TopoDS_Shape>& shapes, std::vector<std::string>* streams,
              std::vector<uint64_t>& hashes);
// The index form as handles of the bodies it was computed on.
short hlrToHandles(const std::vector<BODY*>& bodies, const HlrIndexResult& in, bool exact, bool ownTest,
                   HiddenLineResult* out, bool smoothByFaces = false);

}  // namespace kernel
