// Texture: a 2D picture for materials, sprites and the UI canvas. The pixels live on the CPU
// (row 0 at the top, as in PNG files and font bitmaps) and go to the GPU lazily at the first
// draw after a change, so textures can be made and edited with no display (headless logic,
// --no-render) and survive a new GL context. Texture coordinates put v = 0 at the bottom row.
// Textures are shared assets held by std::shared_ptr; the GPU copy goes with the last owner.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Gl.h"

enum class TextureFormat : uint8_t {
    RGBA32,  // 4 bytes a pixel, straight alpha
    Alpha8,  // 1 byte a pixel, sampled as white with that alpha (font atlases, masks)
};
enum class FilterMode : uint8_t { Point, Bilinear, Trilinear };
enum class TextureWrapMode : uint8_t { Repeat, Clamp };

class Texture {
public:
    // A texture of transparent black pixels. mipChain: sampled with mip levels (world textures);
    // UI pictures usually go without.
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // `pixels` holds width × height × bytes-per-pixel bytes, row 0 at the top.
    static std::shared_ptr<Texture> FromPixels(int width, int height, const uint8_t* pixels,
                                               TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);
    // A PNG (or JPEG) file; null with a logged error when it cannot be read.
    static std::shared_ptr<Texture> Load(const std::string& path, bool mipChain = true);
    // 1 × 1 opaque white: what an unset texture slot samples.
    static const std::shared_ptr<Texture>& White();
    // Textures the engine makes itself: "white", "black", "particle" (a soft round spot for
    // particles). Unknown names give white.
    static const std::shared_ptr<Texture>& Builtin(const std::string& name);

    std::string name;
    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    bool mipChain() const { return mipChain_; }
    int bytesPerPixel() const { return format_ == TextureFormat::RGBA32 ? 4 : 1; }

    FilterMode filterMode() const { return filter_; }
    void SetFilterMode(FilterMode mode);
    TextureWrapMode wrapMode() const { return wrap_; }
    void SetWrapMode(TextureWrapMode mode);

    // CPU pixels (empty for GPU-only textures such as captures and render targets).
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    glm::vec4 GetPixel(int x, int y) const;  // 0..1 per channel; Alpha8 reads (1, 1, 1, a)
    void SetPixel(int x, int y, glm::vec4 color);
    void SetPixels(const uint8_t* pixels);  // the whole picture
    // A block of `width` × `height` pixels with its top-left corner at (x, y); only that block
    // is sent to the GPU again.
    void SetPixels(int x, int y, int width, int height, const uint8_t* pixels);

    // Makes the texture current on a unit for drawing, sending pending pixels first. Returns
    // the GL name (0 when GL is not ready).
    GLuint Bind(int unit);
    virtual GLuint glHandle();

    // How many of the largest mip levels every mip-mapped texture drops (0 = full resolution),
    // to save GPU memory on weak devices. UI pictures without mips are never reduced.
    static void SetMipLimit(int levels);
    static int mipLimit();

protected:
    struct GpuOnly {};
    // A texture that only exists on the GPU, filled by rendering or copying.
    Texture(int width, int height, GpuOnly);
    // Creates or re-creates the GL texture when the context changed; true when `handle_` is usable.
    bool EnsureHandle();
    void ReleaseHandle();
    void ApplySampler();

    int width_;
    int height_;
    TextureFormat format_;
    bool mipChain_;
    bool gpuOnly_ = false;
    FilterMode filter_;
    TextureWrapMode wrap_ = TextureWrapMode::Repeat;
    GLuint handle_ = 0;
    uint64_t generation_ = 0;
    bool samplerDirty_ = true;

private:
    void Upload();
    int EffectiveMipLimit() const;
    void MarkDirty(int x, int y, int width, int height);

    std::vector<uint8_t> pixels_;
    // Pending upload: a block (in CPU rows from the top) or everything.
    int dirtyX0_ = 0, dirtyY0_ = 0, dirtyX1_ = 0, dirtyY1_ = 0;
    bool fullUpload_ = true;
    int uploadedLimit_ = 0;
};

using TexturePtr = std::shared_ptr<Texture>;
