% Demonstration analysis: a steel cantilever block (length 10, section 1 x 1; millimetres,
% newtons, tonnes, so that E is in MPa and frequencies come out in Hz) clamped at x = 0 and
% loaded at x = L, meshed by gmsh in 8-node and in 20-node bricks, converted to a NOPO file,
% read back with zelgrid, assembled in place through the node and DOF graphs, and compared
% with beam theory: tip deflection, the five lowest frequencies and the bending stress.
%
% What limits hexa8: a fully integrated trilinear brick cannot bend without also shearing
% (its edges stay straight), so in bending it is too stiff by a factor that grows with the
% element's length relative to the height of the beam; only elements that are short compared
% with the height, and several of them through the height, come near the beam values. The
% quadratic hexa20 bends with curved edges and is close with one element through the height.
%
% Set demo_output (a folder) before running to choose where the mesh files and the pictures
% go; by default a folder demo_output in the current folder.
if ~exist('demo_output', 'var')
  demo_output = fullfile(pwd, 'demo_output');
end
if ~exist(demo_output, 'dir')
  mkdir(demo_output);
end
fprintf('modules: velmat %.4f, trivex %.4f, stepra %.4f\n', velmat(), trivex(), stepra());
fprintf('files and pictures in %s\n\n', demo_output);

beam = struct('L', 10, 'b', 1, 'h', 1, 'E', 210000, 'nu', 0.3, 'rho', 7.85e-9, 'P', -100);
fprintf('hexa8, 40 x 4 x 4 elements\n');
runs = {cantilever_run('hexa8', beam, [40 4 4], demo_output)};
fprintf('hexa20, 20 x 2 x 2 elements\n');
runs{2} = cantilever_run('hexa20', beam, [20 2 2], demo_output);

% Beam theory. Bending about y (the tip moves along z) with I = b h^3 / 12; shear deflection
% with Cowper's coefficient of a rectangle; Euler-Bernoulli frequencies from the roots of
% cos(x) cosh(x) = -1; Saint-Venant torsion with the torsion constant of the rectangle from
% its series; axial modes of a bar fixed at one end.
A = beam.b * beam.h;
I = struct('xz', beam.b * beam.h ^ 3 / 12, 'xy', beam.h * beam.b ^ 3 / 12);
Gs = beam.E / (2 * (1 + beam.nu));
kappa = 10 * (1 + beam.nu) / (12 + 11 * beam.nu);
bending_tip = beam.P * beam.L ^ 3 / (3 * beam.E * I.xz);
theory_tip = bending_tip + beam.P * beam.L / (kappa * Gs * A);
roots_bl = zeros(1, 5);
for k = 1:5
  roots_bl(k) = fzero(@(x) cos(x) * cosh(x) + 1, (k - 0.5) * pi + [-0.4 0.4]);
end
odd = 1:2:99;
torsion_J = beam.b * beam.h ^ 3 / 3 * (1 - 192 / pi ^ 5 * beam.h / beam.b * ...
            sum(tanh(odd * pi * beam.b / (2 * beam.h)) ./ odd .^ 5));
polar = A * (beam.b ^ 2 + beam.h ^ 2) / 12;

% Theory for each mode of each run, from the kind of motion the run found for it.
nshow = 5;
theory = zeros(2, nshow);
source = cell(2, nshow);
for r = 1:2
  count = struct('xz', 0, 'xy', 0, 'axial', 0, 'torsion', 0);
  for k = 1:nshow
    kind = runs{r}.mode_kind{k};
    switch kind
      case {'bending x-z', 'bending x-y'}
        plane = kind(end - 2:end);
        plane = plane([1 3]);
        count.(plane) = count.(plane) + 1;
        bl = roots_bl(count.(plane));
        theory(r, k) = bl ^ 2 / (2 * pi * beam.L ^ 2) * sqrt(beam.E * I.(plane) / (beam.rho * A));
        source{r, k} = sprintf('%s %d, Euler-Bernoulli', kind, count.(plane));
      case 'torsion'
        count.torsion = count.torsion + 1;
        theory(r, k) = (2 * count.torsion - 1) / (4 * beam.L) * ...
                       sqrt(Gs * torsion_J / (beam.rho * polar));
        source{r, k} = sprintf('torsion %d, Saint-Venant', count.torsion);
      otherwise
        count.axial = count.axial + 1;
        theory(r, k) = (2 * count.axial - 1) / (4 * beam.L) * sqrt(beam.E / beam.rho);
        source{r, k} = sprintf('axial %d, bar', count.axial);
    end
  end
end
if ~isequal(source(1, :), source(2, :))
  fprintf('note: the two meshes order their modes differently (rows follow hexa20)\n');
end

% Bending stress at the top fibre, sigma = M (h/2) / I with M = -P (L - x): at the clamped
% section (x = 0) and one height away from it (x = 1).
stations = [0 beam.h];
theory_stress = -beam.P * (beam.L - stations) * (beam.h / 2) / I.xz;
stress = zeros(2, numel(stations));
for r = 1:2
  for k = 1:numel(stations)
    [~, at] = min(abs(runs{r}.stress_x - stations(k)));
    stress(r, k) = runs{r}.stress_top(at);
  end
end

fprintf('\n%-44s %12s %12s %12s   %s\n', '', 'hexa8', 'hexa20', 'theory', 'hexa8, hexa20 / theory');
fprintf('%-44s %12d %12d\n', 'elements', runs{1}.elements, runs{2}.elements);
fprintf('%-44s %12d %12d\n', 'nodes', runs{1}.nodes, runs{2}.nodes);
fprintf('%-44s %12d %12d\n', 'free DOFs', runs{1}.dofs, runs{2}.dofs);
fprintf('%-44s %12d %12d\n', 'stored entries of K', runs{1}.stored, runs{2}.stored);
row = @(label, a, b, t) fprintf('%-44s %12.5g %12.5g %12.5g   %.4f, %.4f\n', label, a, b, t, ...
                                a / t, b / t);
row('tip deflection (bending + shear)', runs{1}.tip, runs{2}.tip, theory_tip);
for k = 1:nshow
  row(sprintf('f%d (Hz): %s', k, source{2, k}), runs{1}.freq(k), runs{2}.freq(k), theory(2, k));
end
for k = 1:numel(stations)
  row(sprintf('sxx top fibre at x = %g (MPa)', stations(k)), stress(1, k), stress(2, k), ...
      theory_stress(k));
end
fprintf(['\nAt the clamped section the block cannot contract sideways, which raises sxx above\n', ...
         'the beam value there; one height away the beam value holds. The higher bending\n', ...
         'frequencies fall below Euler-Bernoulli, which leaves out shear and rotary inertia.\n']);

gap = abs(runs{2}.freq(1) / theory(2, 1) - 1);
fprintf('\nhexa20, first frequency: %.2f %% from Euler-Bernoulli (within 1 %%: %s)\n', ...
        100 * gap, mat2str(gap < 0.01));
if gap >= 0.01
  error('demo_analysis: the hexa20 first frequency is %.2f %% from beam theory.', 100 * gap);
end

% Pictures of the hexa20 run: the deformed block under the tip load, and the first mode.
t = tic;
h20 = runs{2};
scale = 0.15 * beam.L / max(abs(h20.U(:)));
mesh_picture(fullfile(demo_output, 'cantilever_tip_load.png'), h20.mesh, h20.U, scale, ...
             sprintf('hexa20 under the tip load (displacements x %.2g)', scale));
mesh_picture(fullfile(demo_output, 'cantilever_mode1.png'), h20.mesh, h20.modes{1}, ...
             0.15 * beam.L, sprintf('hexa20 mode 1, %s, %.0f Hz', h20.mode_kind{1}, h20.freq(1)));
fprintf('pictures written in %.2f s: cantilever_tip_load.png, cantilever_mode1.png\n', toc(t));
