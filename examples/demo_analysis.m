% Demonstration analysis: a steel cantilever block (length 10, section 1 x 1; millimetres,
% newtons, tonnes, so that E is in MPa and frequencies come out in Hz) clamped at x = 0 and
% loaded at x = L, meshed by gmsh in 8-node and in 20-node bricks, converted to a NOPO file,
% read back with zelgrid, assembled in place through the node and DOF graphs on two roads
% (one element call and "asmsparse" per element; one "matrixintegration" call per matrix from
% element constants), the two compared, and the results compared with beam theory: tip
% deflection, the five lowest frequencies and the bending stress.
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
cases = {'hexa8', [40 4 4]; 'hexa8', [80 8 8]; 'hexa20', [20 2 2]};
nrun = size(cases, 1);
runs = cell(1, nrun);
labels = cell(1, nrun);
for r = 1:nrun
  divisions = cases{r, 2};
  labels{r} = sprintf('%s %dx%dx%d', cases{r, 1}, divisions);
  fprintf('%s elements\n', labels{r});
  runs{r} = cantilever_run(cases{r, 1}, beam, divisions, demo_output);
end
h20 = runs{nrun};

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

% Theory for each mode, from the kind of motion the hexa20 run found for it; a run whose
% modes come in another order says so.
nshow = 5;
theory = zeros(1, nshow);
source = cell(1, nshow);
count = struct('xz', 0, 'xy', 0, 'axial', 0, 'torsion', 0);
for k = 1:nshow
  kind = h20.mode_kind{k};
  switch kind
    case {'bending x-z', 'bending x-y'}
      plane = kind([end - 2, end]);
      count.(plane) = count.(plane) + 1;
      bl = roots_bl(count.(plane));
      theory(k) = bl ^ 2 / (2 * pi * beam.L ^ 2) * sqrt(beam.E * I.(plane) / (beam.rho * A));
      source{k} = sprintf('%s %d, Euler-Bernoulli', kind, count.(plane));
    case 'torsion'
      count.torsion = count.torsion + 1;
      theory(k) = (2 * count.torsion - 1) / (4 * beam.L) * ...
                  sqrt(Gs * torsion_J / (beam.rho * polar));
      source{k} = sprintf('torsion %d, Saint-Venant', count.torsion);
    otherwise
      count.axial = count.axial + 1;
      theory(k) = (2 * count.axial - 1) / (4 * beam.L) * sqrt(beam.E / beam.rho);
      source{k} = sprintf('axial %d, bar', count.axial);
  end
end
for r = 1:nrun - 1
  if ~isequal(runs{r}.mode_kind(1:nshow), h20.mode_kind(1:nshow))
    fprintf('note: %s orders its modes differently from hexa20\n', labels{r});
  end
end

% Bending stress at the top fibre, sigma = M (h/2) / I with M = -P (L - x): at the clamped
% section (x = 0) and one height away from it (x = 1).
stations = [0 beam.h];
theory_stress = -beam.P * (beam.L - stations) * (beam.h / 2) / I.xz;
stress = zeros(nrun, numel(stations));
for r = 1:nrun
  for k = 1:numel(stations)
    [~, at] = min(abs(runs{r}.stress_x - stations(k)));
    stress(r, k) = runs{r}.stress_top(at);
  end
end

% The table: one column per run, the theory, then each run's ratio to the theory.
values = @(field) cellfun(@(run) run.(field), runs);
fprintf('\n%-40s', '');
fprintf(' %17s', labels{:}, 'theory');
fprintf('   run / theory\n');
table_row('elements', values('elements'), [], '%17d');
table_row('nodes', values('nodes'), [], '%17d');
table_row('free DOFs', values('dofs'), [], '%17d');
table_row('stored entries of K', values('stored'), [], '%17d');
table_row('K: matrixintegration vs per element', values('k_gap'), [], '%17.1e');
table_row('M: matrixintegration vs per element', values('m_gap'), [], '%17.1e');
table_row('tip deflection (bending + shear)', values('tip'), theory_tip, '%17.5g');
for k = 1:nshow
  table_row(sprintf('f%d (Hz) %s', k, source{k}), cellfun(@(run) run.freq(k), runs), ...
            theory(k), '%17.5g');
end
for k = 1:numel(stations)
  table_row(sprintf('sxx top fibre, x = %g (MPa)', stations(k)), stress(:, k)', ...
            theory_stress(k), '%17.5g');
end
fprintf(['\nAt the clamped section the block cannot contract sideways, which raises sxx\n', ...
         'above the beam value there; one height away the beam value holds. The clamp also\n', ...
         'stiffens the block a little against beam theory. The higher bending frequencies\n', ...
         'fall below Euler-Bernoulli, which leaves out shear and rotary inertia. hexa8 nears\n', ...
         'the beam values only as its elements get shorter and more fit in the height.\n']);

gap = abs(h20.freq(1) / theory(1) - 1);
fprintf('\nhexa20, first frequency: %.2f %% from Euler-Bernoulli (within 1 %%: %s)\n', ...
        100 * gap, mat2str(gap < 0.01));
if gap >= 0.01
  error('demo_analysis: the hexa20 first frequency is %.2f %% from beam theory.', 100 * gap);
end

% Pictures of the hexa20 run: the deformed block under the tip load, and the first mode.
t = tic;
scale = 0.15 * beam.L / max(abs(h20.U(:)));
mesh_picture(fullfile(demo_output, 'cantilever_tip_load.png'), h20.mesh, h20.U, scale, ...
             sprintf('hexa20 under the tip load (displacements x %.2g)', scale));
mesh_picture(fullfile(demo_output, 'cantilever_mode1.png'), h20.mesh, h20.modes{1}, ...
             0.15 * beam.L, sprintf('hexa20 mode 1, %s, %.0f Hz', h20.mode_kind{1}, h20.freq(1)));
fprintf('pictures written in %.2f s: cantilever_tip_load.png, cantilever_mode1.png\n', toc(t));
