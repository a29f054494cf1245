-- BM_BunnyMark (bench/framework/BouncingSpritesBench.cpp) in LÖVE: N sprites
-- of one 32 x 32 image, moved the bunny-mark way (gravity, a damped bounce
-- on the floor with a random kick, a stop at the ceiling), each drawn with
-- love.graphics.draw (LÖVE batches them itself). Frames run back to back:
-- the loop below is love.run's without its 1 ms sleep.
--
--   love bench/peers/love/bunnymark N FRAMES
--
-- Five warm-up frames, then FRAMES timed ones; prints ms per frame, quits.

local WIDTH, HEIGHT, SIZE = 1136, 640, 32

-- The bench's generator, so both start from the same speeds.
local seed = 12345
local function nextRandom()
    seed = (seed * 1664525 + 1013904223) % 4294967296
    return math.floor(seed / 256)
end
local function unit() return (nextRandom() % 10000) / 10000 end

function love.run()
    local args = love.arg.parseGameArguments(arg)
    local n = tonumber(args[1] or 1000)
    local frames = tonumber(args[2] or 200)

    local data = love.image.newImageData(SIZE, SIZE)
    data:mapPixel(function(x, y)
        return x * 8 / 255, y * 8 / 255, 0x80 / 255, (x + y < 6) and 0 or 1
    end)
    local image = love.graphics.newImage(data)

    local x, y, vx, vy = {}, {}, {}, {}
    for i = 1, n do
        x[i], y[i], vx[i], vy[i] = 0, 0, unit() * 10, unit() * 10 - 5
    end
    local gravity, maxX, maxY = 0.5, WIDTH - SIZE, HEIGHT - SIZE
    local function step()
        for i = 1, n do
            x[i] = x[i] + vx[i]
            y[i] = y[i] + vy[i]
            vy[i] = vy[i] + gravity
            if x[i] > maxX then
                vx[i] = -vx[i]
                x[i] = maxX
            elseif x[i] < 0 then
                vx[i] = -vx[i]
                x[i] = 0
            end
            if y[i] > maxY then
                vy[i] = vy[i] * -0.85
                y[i] = maxY
                if unit() > 0.5 then vy[i] = vy[i] - unit() * 6 end
            elseif y[i] < 0 then
                vy[i] = 0
                y[i] = 0
            end
        end
    end

    local frame, start = 0, nil
    return function()
        love.event.pump()
        for name, a in love.event.poll() do
            if name == "quit" then return a or 0 end
        end
        if frame == 5 then start = love.timer.getTime() end
        step()
        love.graphics.origin()
        love.graphics.clear(0, 0, 0)
        for i = 1, n do love.graphics.draw(image, x[i], y[i]) end
        love.graphics.present()
        frame = frame + 1
        if frame == 5 + frames then
            local elapsed = love.timer.getTime() - start
            print(string.format("love bunnymark %d sprites: %.3f ms/frame over %d frames", n, elapsed * 1000 / frames, frames))
            return 0
        end
    end
end
