-- The settled pyramid of bench/PyramidBench.cpp: 20 rows, 210 dynamic boxes
-- of 1 m (fixed rotation, density 0.1, friction 1, no sleeping) on one
-- static body of 2,000 cells of 0.5 m in a 100 x 20 block whose top is y = 0,
-- gravity 10 m/s^2 along +y, steps of 10 ms with 3 velocity and 3 position
-- iterations.
--
--   love bench/peers/love/physics MODE SETTLE STEPS
--
-- MODE: walk (every body's getContacts, an empty function per contact),
-- callbacks (empty begin/end/preSolve/postSolve), none (bare steps).
-- Steps SETTLE times, then STEPS timed steps, prints one line and quits.

local ROWS, BOX_HALF, CELL_HALF = 20, 0.5, 0.25

local function visit(contact) end
local function nothing() end

function love.load(args)
    local mode = args[1] or "walk"
    local settle = tonumber(args[2] or 600)
    local steps = tonumber(args[3] or 1000)
    love.physics.setMeter(1)
    local world = love.physics.newWorld(0, 10, false)
    local ground = love.physics.newBody(world, 0, 0, "static")
    for i = 0, 1999 do
        local column, row = i % 100, math.floor(i / 100)
        local cell = love.physics.newRectangleShape(-25 + CELL_HALF + column * 2 * CELL_HALF,
                                                    CELL_HALF + row * 2 * CELL_HALF, 2 * CELL_HALF, 2 * CELL_HALF)
        love.physics.newFixture(ground, cell, 0.1):setFriction(1)
    end
    local box = love.physics.newRectangleShape(2 * BOX_HALF, 2 * BOX_HALF)
    local bodies = {}
    for row = 0, ROWS - 1 do
        for i = 0, ROWS - row - 1 do
            local body = love.physics.newBody(world, -ROWS * BOX_HALF + BOX_HALF + row * BOX_HALF + i * 2 * BOX_HALF,
                                              -BOX_HALF - row * 2 * BOX_HALF, "dynamic")
            love.physics.newFixture(body, box, 0.1):setFriction(1)
            body:setFixedRotation(true)
            body:setSleepingAllowed(false)
            bodies[#bodies + 1] = body
        end
    end
    if mode == "callbacks" then world:setCallbacks(nothing, nothing, nothing, nothing) end

    local visits = 0
    local function step()
        world:update(0.01, 3, 3)
        if mode ~= "walk" then return end
        for i = 1, #bodies do
            local contacts = bodies[i]:getContacts()
            for j = 1, #contacts do visit(contacts[j]) end
            visits = visits + #contacts
        end
    end
    for _ = 1, settle do step() end
    visits = 0
    local start = love.timer.getTime()
    for _ = 1, steps do step() end
    local elapsed = love.timer.getTime() - start

    local touching = 0
    for _, c in ipairs(world:getContacts()) do
        if c:isTouching() then touching = touching + 1 end
    end
    print(string.format("love physics %s: %d steps, %.1f us/step, %.1f visits/step, %d contacts (%d touching), top box y %.2f m",
                        mode, steps, elapsed / math.max(steps, 1) * 1e6, visits / math.max(steps, 1),
                        world:getContactCount(), touching, select(2, bodies[#bodies]:getPosition())))
    love.event.quit()
end
